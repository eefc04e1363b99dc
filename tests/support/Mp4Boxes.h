#pragma once

#include <QByteArray>
#include <QtEndian>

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

} // namespace Mp4Boxes
