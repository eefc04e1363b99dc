#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <span>

// Builds MP4 boxes by hand, for tests of the code that reads or patches them.
namespace Mp4Boxes {

// A box: its 32-bit big-endian size, its four-letter type, then its body.
inline QByteArray box(const char* type, const QByteArray& body)
{
    QByteArray size(4, '\0');
    qToBigEndian<quint32>(8 + body.size(), size.data());
    return size + type + body;
}

// A 32-bit big-endian field.
inline QByteArray word(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A 64-bit big-endian field.
inline QByteArray longWord(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A movie header with its time scale.
inline QByteArray movieHeader(quint32 timeScale)
{
    return box("mvhd", word(0) + word(0) + word(0) + word(timeScale) + word(0));
}

// A track whose header holds its length (in the movie's time scale) and whose handler
// names its kind ("vide", "soun"); version 1 headers have 64-bit times.
inline QByteArray track(const char* handler, quint32 duration, bool version1 = false)
{
    const QByteArray header =
        version1 ? box("tkhd", word(1u << 24) + longWord(0) + longWord(0) + word(1) + word(0) +
                                   longWord(duration))
                 : box("tkhd", word(0) + word(0) + word(0) + word(1) + word(0) + word(duration));
    const QByteArray handlerBox = box("hdlr", word(0) + word(0) + handler + QByteArray(12, '\0'));
    return box("trak", header + box("mdia", box("mdhd", QByteArray(24, '\0')) + handlerBox));
}

// The bytes as the readers take them.
inline std::span<const unsigned char> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace Mp4Boxes
