#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Where the PSP's video list looks on a Memory Stick, from the stick's root.
inline constexpr char kStickVideoFolder[] = "MP_ROOT/100MNV01";
// The line under the output folder when the folder is a stick's root.
inline constexpr char kStickOutputNote[] = "PSP Memory Stick: videos go to MP_ROOT/100MNV01";

// The PSP lists only five-digit names of this form, in capitals.
inline constexpr char kStickVideoPrefix[] = "M4V";
inline constexpr char kStickVideoExtension[] = ".MP4";
inline constexpr char kStickThumbnailExtension[] = ".THM";
inline constexpr int kHighestStickVideoNumber = 99999;

// True when `folder` holds what a PSP or a card reader leaves on a Memory
// Stick: MEMSTICK.IND, MSTK_PRO.IND, a PSP folder or an MP_ROOT folder. FAT
// keeps names without their case, so the names count in any case.
bool IsMemoryStick(const QString& folder);

// The root of the Memory Stick that `folder` is, or whose MP_ROOT it lies in,
// ending in "/"; empty when it is neither. A folder elsewhere on a stick stays
// an ordinary folder.
QString StickRootOf(const QString& folder);

// `root` followed by MP_ROOT/100MNV01 and "/".
QString StickVideoFolder(const QString& root);

// A mounted volume that is a Memory Stick, as the Output page offers it.
struct TMountedStick
{
    QString Root;  // the mount point, ending in "/"
    QString Label; // the volume's name; may be empty
    qint64 FreeBytes = 0;
    qint64 TotalBytes = 0;
};

// The writable mounted volumes whose roots are Memory Sticks, in mount order.
std::vector<TMountedStick> MountedMemorySticks();

// The next `count` free video names of `videoFolder` ("M4V00008.MP4", ...), in
// order: numbered on from the highest number that any "M4Vnnnnn.*" file there
// carries (in any case), so no number is used twice even when its video is
// gone but its .THM stayed. Fewer names when the numbers run out at 99999.
QStringList NextStickVideoNames(const QString& videoFolder, int count);

// "M4V00008.THM" for "M4V00008.MP4": the PSP's thumbnail beside a video; also
// for a full path.
QString StickThumbnailPath(const QString& videoPath);
