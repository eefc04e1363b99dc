/*
 * Reads the first picture track of a "moov" box's content into a PictureIndex. tracksOf pairs each
 * "trak" with its handler, media box, sample table and edit list. The stts table is expanded into
 * one decoding time per stored picture, ctts offsets turn these into showing times, and
 * firstEdit's delay and media start map them to seconds. stss names the keyframes. entryCount
 * checks each table's count against the table's size before any entry is read, and
 * readPictureIndex only fetches the box's bytes and hands them over.
 */
#include "PictureIndex.h"

#include "ByteReading.h"
#include "IsoBoxes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

using IsoBoxes::boxesIn;
using IsoBoxes::child;
using IsoBoxes::handlerType;
using IsoBoxes::timeScale;
using Bytes = std::span<const unsigned char>;

// More pictures than ten hours at 120 a second is no index av trusts.
constexpr std::uint64_t mostPictures = 10ull * 3600 * 120;

// The entry count of a full box's table and where its entries start, when `entrySize`
// bytes each fit in the box.
std::optional<std::uint64_t> entryCount(Bytes table, std::size_t entrySize)
{
    // A full box starts with 4 bytes of version and flags and then a 4-byte entry count, so fewer
    // than 8 bytes hold no count.
    if (table.size() < 8)
        return std::nullopt;
    const std::uint64_t count = bigEndian(table, 4, 4);
    // Dividing the room instead of multiplying the count cannot overflow: a 28-byte table with
    // 8-byte entries has room for (28 - 8) / 8 = 2 entries, so a count of 3 is refused.
    if (count > (table.size() - 8) / entrySize)
        return std::nullopt;
    return count;
}

// Where the track's first edit puts its media on the movie's time line: an empty edit
// delays it; the media edit starts at a media time.
struct Edit
{
    double delaySeconds = 0;
    std::int64_t mediaStart = 0;
};

Edit firstEdit(Bytes editList, std::uint64_t movieScale)
{
    Edit edit;
    // Version 1 entries hold a 64-bit duration and media time plus 4 bytes of rate (20 bytes);
    // version 0 entries hold 32-bit times (12 bytes).
    const bool wide = editList.size() >= 4 && editList[0] == 1;
    const std::size_t entrySize = wide ? 20 : 12;
    const auto count = entryCount(editList, entrySize);
    // An unreadable table or a zero movie scale leaves no delay and a media start of 0.
    if (!count || movieScale == 0)
        return edit;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::size_t at = 8 + i * entrySize;
        const std::size_t timeSize = wide ? 8 : 4;
        const std::uint64_t duration = bigEndian(editList, at, timeSize);
        std::int64_t mediaTime =
            static_cast<std::int64_t>(bigEndian(editList, at + timeSize, timeSize));
        // A version 0 media time is a signed 32-bit value, so 0xFFFFFFFF must become -1 here to be
        // seen as an empty edit.
        if (!wide)
            mediaTime = static_cast<std::int32_t>(mediaTime);
        // Empty edits add up as delay in the movie's scale: a duration of 1200 at scale 600 adds 2
        // seconds.
        if (mediaTime == -1) {
            edit.delaySeconds += double(duration) / double(movieScale);
            continue;
        }
        // Only the first edit with media counts; any later edits are not read.
        edit.mediaStart = mediaTime;
        break;
    }
    return edit;
}

struct Track
{
    std::string_view handler;
    Bytes media;
    Bytes sampleTable;
    Bytes editList;
};

std::vector<Track> tracksOf(Bytes movie)
{
    std::vector<Track> tracks;
    for (const IsoBoxes::Box& box : boxesIn(movie)) {
        if (box.type != "trak")
            continue;
        const Bytes media = child(box.content, "mdia");
        tracks.push_back({handlerType(child(media, "hdlr")), media,
                          child(child(media, "minf"), "stbl"),
                          child(child(box.content, "edts"), "elst")});
    }
    return tracks;
}

} // namespace

std::optional<PictureIndex> pictureIndexFromMovie(Bytes movie)
{
    const std::vector<Track> tracks = tracksOf(movie);
    // Only the first track whose handler is "vide" is read, even when the file has more.
    const auto picture = std::find_if(tracks.begin(), tracks.end(),
                                      [](const Track& track) { return track.handler == "vide"; });
    if (picture == tracks.end())
        return std::nullopt;
    const std::uint64_t scale = timeScale(child(picture->media, "mdhd"));
    const Bytes decodingTimes = child(picture->sampleTable, "stts");
    const auto timeEntries = entryCount(decodingTimes, 8);
    // A zero media scale would divide by zero in the seconds conversion.
    if (scale == 0 || !timeEntries)
        return std::nullopt;

    // Decoding times, picture by picture.
    std::vector<std::int64_t> times;
    std::int64_t time = 0;
    for (std::uint64_t i = 0; i < *timeEntries; ++i) {
        const std::uint64_t count = bigEndian(decodingTimes, 8 + i * 8, 4);
        const std::uint64_t delta = bigEndian(decodingTimes, 12 + i * 8, 4);
        // The bound (10 hours at 120 a second, 4,320,000 pictures) is checked before an entry's
        // pictures are added, so a huge count is refused without allocating for it.
        if (times.size() + count > mostPictures)
            return std::nullopt;
        for (std::uint64_t j = 0; j < count; ++j) {
            times.push_back(time);
            time += static_cast<std::int64_t>(delta);
        }
    }
    // The time after the last picture minus that picture's time is the delta its stts entry gave
    // it, which is then used as the last picture's duration.
    const std::int64_t lastDuration = times.empty() ? 0 : time - times.back();
    // An stts whose counts are all zero gives no pictures and no index.
    if (times.empty())
        return std::nullopt;

    // Composition offsets move each picture from its decoding to its showing time.
    const Bytes offsets = child(picture->sampleTable, "ctts");
    if (const auto offsetEntries = entryCount(offsets, 8)) {
        std::size_t at = 0;
        // Extra ctts entries are ignored once every picture has an offset; with fewer entries, the
        // remaining pictures keep their decoding times.
        for (std::uint64_t i = 0; i < *offsetEntries && at < times.size(); ++i) {
            const std::uint64_t count = bigEndian(offsets, 8 + i * 8, 4);
            // The offset is read as signed, so negative offsets move pictures earlier.
            const auto offset = static_cast<std::int32_t>(bigEndian(offsets, 12 + i * 8, 4));
            for (std::uint64_t j = 0; j < count && at < times.size(); ++j)
                times[at++] += offset;
        }
    }

    PictureIndex index;
    index.pictureCount = static_cast<int>(times.size());
    // Edit durations are in the movie header's scale, while the edit's media start is in the
    // track's own scale.
    const Edit edit = firstEdit(picture->editList, timeScale(child(movie, "mvhd")));
    const auto seconds = [&](std::int64_t t) {
        // With a scale of 90000, a media start of 3000 and a delay of 0.5, the time 3000 gives 0.5
        // s and 93000 gives 1.5 s.
        return double(t - edit.mediaStart) / double(scale) + edit.delaySeconds;
    };

    // Without a sync sample table every picture is a keyframe.
    const Bytes syncSamples = child(picture->sampleTable, "stss");
    if (const auto syncEntries = entryCount(syncSamples, 4)) {
        for (std::uint64_t i = 0; i < *syncEntries; ++i) {
            const std::uint64_t number = bigEndian(syncSamples, 8 + i * 4, 4);
            // stss numbers pictures from 1; a 0, or a number past the last picture, rejects the
            // whole index.
            if (number == 0 || number > times.size())
                return std::nullopt;
            index.keyframeNumbers.push_back(static_cast<int>(number - 1));
        }
    } else if (syncSamples.empty()) {
        for (int i = 0; i < index.pictureCount; ++i)
            index.keyframeNumbers.push_back(i);
    } else {
        // An stss that is present but whose count does not fit its size rejects the index; only an
        // empty one makes every picture a keyframe.
        return std::nullopt;
    }
    for (const int number : index.keyframeNumbers)
        index.keyframeTimes.push_back(seconds(times[std::size_t(number)]));
    std::sort(index.keyframeTimes.begin(), index.keyframeTimes.end());

    // The last picture shown lasts as long as the last one stored.
    const auto [first, last] = std::minmax_element(times.begin(), times.end());
    index.firstTime = seconds(*first);
    // The length is the span from the earliest to the latest showing time plus one last duration,
    // in media scale; the edit does not shift it.
    index.length = double(*last + lastDuration - *first) / double(scale);
    index.hasSound = std::any_of(tracks.begin(), tracks.end(),
                                 [](const Track& track) { return track.handler == "soun"; });
    return index;
}

std::optional<PictureIndex> readPictureIndex(const std::string& path)
{
    const std::vector<unsigned char> movie = IsoBoxes::readMovieIndex(path);
    // No movie bytes means no index.
    if (movie.empty())
        return std::nullopt;
    return pictureIndexFromMovie(movie);
}
