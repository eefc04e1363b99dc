#include "SourceDiagnosis.h"

#include "ByteReading.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough for two packets of an MPEG transport stream.
constexpr std::size_t headSize = 512;
constexpr std::size_t transportPacketSize = 188;

bool mentions(const std::vector<std::string>& reasons, std::string_view text)
{
    return std::any_of(reasons.begin(), reasons.end(), [&](const std::string& reason) {
        return reason.find(text) != std::string::npos;
    });
}

} // namespace

SourceFile inspectSource(const std::string& path)
{
    SourceFile source;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return source;
    if (S_ISDIR(info.st_mode)) {
        source.state = SourceFile::State::Folder;
        return source;
    }
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        source.state = SourceFile::State::NotReadable;
        return source;
    }
    source.head.resize(headSize);
    ssize_t count = 0;
    do {
        count = read(file, source.head.data(), source.head.size());
    } while (count < 0 && errno == EINTR);
    close(file);
    source.head.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    source.state = source.head.empty() ? SourceFile::State::Empty : SourceFile::State::Present;
    return source;
}

bool looksLikeMediaFile(const std::vector<unsigned char>& head)
{
    constexpr std::array<std::string_view, 6> signatures{
        "RIFF", "\x1a\x45\xdf\xa3", "OggS", "FLV", ".RMF", "ID3"};
    const std::string_view asf("\x30\x26\xb2\x75\x8e\x66\xcf\x11", 8);
    const std::string_view programStream("\0\0\1\xba", 4);
    const std::string_view videoSequence("\0\0\1\xb3", 4);
    const bool transportStream =
        head.size() > transportPacketSize && head[0] == 0x47 && head[transportPacketSize] == 0x47;
    const bool audioFrame = head.size() >= 2 && head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
    return isIsoMediaFile(head) || transportStream || audioFrame || hasTag(head, 0, asf) ||
           hasTag(head, 0, programStream) || hasTag(head, 0, videoSequence) ||
           std::any_of(signatures.begin(), signatures.end(),
                       [&](std::string_view signature) { return hasTag(head, 0, signature); });
}

std::string unreadableSourceReason(const SourceFile& source,
                                   const std::vector<std::string>& ffmpegReasons)
{
    switch (source.state) {
    case SourceFile::State::Missing:
        return "the file does not exist";
    case SourceFile::State::Folder:
        return "it is a folder, not a video file";
    case SourceFile::State::NotReadable:
        return "av is not allowed to read the file";
    case SourceFile::State::Empty:
        return "the file is empty";
    case SourceFile::State::Present:
        break;
    }
    if (!looksLikeMediaFile(source.head))
        return "it is not a video file";
    // A recording cut short before the camera wrote its index at the end.
    if (isIsoMediaFile(source.head) && mentions(ffmpegReasons, "moov atom not found"))
        return "the recording is incomplete: its index is missing, so none of it can be read";
    return "the file is damaged or incomplete";
}
