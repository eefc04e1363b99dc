/*
 * Reads the command line into a TCommandLine and builds the usage and version texts. One table of
 * choice options, built on first use, ties each option name to the values a user may type, listed
 * by the index of the window's item, and to a setter that stores the chosen index in
 * TConversionChoices. ReadCommandLine looks options up in that table, ChoiceIndex matches typed
 * values against it, and HelpText prints from it, so the parser and the usage list the same
 * values. IsCommandLineRun only scans the raw argv for the options that run without a window;
 * ReadCommandLine then picks the action, with help and version taking precedence over convert.
 */
#include "ConvertOptions.h"

#include "VideoFiles.h"
#include "WorkFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// An option of --convert whose value is one of a list of the window's items.
struct TChoiceOption
{
    // Compared with the part of "--name=value" before the equals sign, exactly and with case.
    const char* Name;      // without the leading "--"
    const char* ValueName; // in the usage
    const char* Meaning;   // in the usage
    // A value's position here is the item index handed to Apply. ChoiceIndex lowers the typed text
    // and strips blanks and unit suffixes before an exact lookup, so an entry holding capitals,
    // blanks or one of those suffixes can never be chosen.
    QStringList Values;    // what the user may write, by item index
    // Used only by HelpText, which moves this value to the front and marks it "(default)".
    int DefaultIndex;
    // Called with the index ChoiceIndex found; most setters store the index, while aspect stores
    // the item's own text.
    std::function<void(TConversionChoices&, int)> Apply; // sets the chosen item
};

// Maps each item of any iterable table through `text`, keeping order, so a value's position equals
// its item's index in the table.
template <typename Table, typename Text> QStringList ValuesOf(const Table& table, Text text)
{
    QStringList values;
    for (const auto& item : table)
        values << text(item);
    return values;
}

// The texts the window shows, without their unit: the user types numbers.
QString WithoutUnit(const char* item, const char* unit)
{
    // For example "29.97 fps" with unit "fps" becomes "29.97 " after removal and "29.97" after
    // trimming; every occurrence of the unit is removed, in any case.
    QString text = QString::fromLatin1(item);
    text.remove(QLatin1String(unit), Qt::CaseInsensitive);
    return text.trimmed();
}

const std::vector<TChoiceOption>& ChoiceOptions()
{
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // happen once even with concurrent first calls; parser and help share it.
    static const std::vector<TChoiceOption> options{
        {"resolution", "WxH", "picture size in pixels",
         ValuesOf(ResolutionTable,
                  [](const TFrameSize& size) {
                      // Written as "WxH" with a lower-case x, which is what ChoiceIndex leaves
                      // after lowering a typed "X".
                      return QStringLiteral("%1x%2").arg(size.Width).arg(size.Height);
                  }),
         kDefaultResolutionIndex, [](TConversionChoices& c, int i) { c.ResolutionIndex = i; }},
        {"aspect", "RATIO", "picture shape",
         ValuesOf(AspectItems, [](const char* item) { return QString::fromLatin1(item); }),
         kDefaultAspectIndex,
         [](TConversionChoices& c, int i) { c.Aspect = QString::fromLatin1(AspectItems[i]); }},
        {"frame-rate", "FPS", "pictures per second",
         ValuesOf(FrameRateItems, [](const char* item) { return WithoutUnit(item, "fps"); }),
         kDefaultFrameRateIndex, [](TConversionChoices& c, int i) { c.FrameRateIndex = i; }},
        {"video-bitrate", "KBPS", "video bit rate in kbit/s",
         ValuesOf(VideoBitRateTable, [](int rate) { return QString::number(rate); }),
         kDefaultVideoBitRateIndex, [](TConversionChoices& c, int i) { c.VideoBitRateIndex = i; }},
        {"audio-bitrate", "KBPS", "sound bit rate in kbit/s",
         ValuesOf(AudioBitRateTable, [](int rate) { return QString::number(rate); }),
         kDefaultAudioBitRateIndex, [](TConversionChoices& c, int i) { c.AudioBitRateIndex = i; }},
        {"channels", "N", "sound channels: 1 mono, 2 stereo",
         QStringList{QStringLiteral("1"), QStringLiteral("2")}, kDefaultChannelsIndex,
         [](TConversionChoices& c, int i) { c.ChannelsIndex = i; }},
        {"sample-rate", "HZ", "sound sample rate; \"same\" keeps the source's",
         [] {
             // The first item is "Same as Input"; the others name their rate.
             QStringList values{QStringLiteral("same")};
             // Starts at 1 because index 0 is "same"; each later value keeps its table index.
             for (std::size_t i = 1; i < SampleRateTable.size(); ++i)
                 values << QString::number(SampleRateTable[i]);
             return values;
         }(),
         kDefaultSampleRateIndex, [](TConversionChoices& c, int i) { c.SampleRateIndex = i; }},
        {"volume", "PERCENT", "sound volume",
         [] {
             QStringList values;
             // Only the table's size is used: item i is labelled (i + 1) * 50, so items 0, 1 and 2
             // read "50", "100" and "150".
             for (std::size_t i = 0; i < VolumeItems.size(); ++i)
                 values << QString::number((i + 1) * 50);
             return values;
         }(),
         kDefaultVolumeIndex, [](TConversionChoices& c, int i) { c.VolumeIndex = i; }},
    };
    return options;
}

// Returns nullptr for "output", "title" and unknown names; the caller tells those apart.
const TChoiceOption* FindChoiceOption(const QString& name)
{
    for (const TChoiceOption& option : ChoiceOptions()) {
        if (name == QLatin1String(option.Name))
            return &option;
    }
    return nullptr;
}

// The item a value names: forgiving about case, blanks and a unit the window shows.
int ChoiceIndex(const TChoiceOption& option, QString value)
{
    // For example " 100 %" becomes "100%" and then "100", and "44.1 kHz"-style text loses its
    // blanks before the suffix check. Each unit is tried in turn, so more than one suffix can be
    // chopped.
    value = value.trimmed().toLower();
    value.remove(QLatin1Char(' '));
    for (const char* unit : {"%", "fps", "kbps", "hz"}) {
        if (value.endsWith(QLatin1String(unit)))
            value.chop(static_cast<int>(std::strlen(unit)));
    }
    // -1 when nothing matches, which ReadCommandLine reports with the full list of allowed values.
    return static_cast<int>(option.Values.indexOf(value));
}

// Relative paths are taken from the current folder at the time of parsing; cleanPath drops "." and
// ".." segments and doubled separators.
QString AbsolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Only Action and Error are set; the rest stays default.
TCommandLine Wrong(const QString& error)
{
    TCommandLine command;
    command.Action = TCommandAction::Wrong;
    command.Error = error;
    return command;
}

} // namespace

// argv[0] is the program's name and is skipped; the scan also stops at a null entry. After "--"
// every argument is a file, so a file named "--help" does not count.
bool IsCommandLineRun(int argc, const char* const* argv)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            return false;
        for (const char* own : {"--convert", "--help", "-h", "--version"}) {
            if (std::strcmp(argument, own) == 0)
                return true;
        }
    }
    return false;
}

TCommandLine ReadCommandLine(const QStringList& arguments)
{
    // Checked anywhere in the list before any parsing, so help and version win over --convert and
    // over any error its options would give.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        TCommandLine command;
        command.Action = TCommandAction::Help;
        return command;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        TCommandLine command;
        command.Action = TCommandAction::Version;
        return command;
    }
    // Default: Action is Window, and the arguments go to the window.
    if (!arguments.contains(QLatin1String("--convert")))
        return {};

    TCommandLine command;
    command.Action = TCommandAction::Convert;
    // Set before the loop so that a later --output replaces it.
    command.Choices.OutputFolder = DefaultOutputFolder();
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Anything after "--", anything not starting with "-", and a lone "-" are inputs; "-"
        // becomes a file named "-" in the current folder.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
            command.Inputs << AbsolutePath(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // --convert may stand anywhere, even after files; it was already found above.
        if (argument == QLatin1String("--convert"))
            continue;
        if (argument == QLatin1String("--quiet") || argument == QLatin1String("-q")) {
            command.Quiet = true;
            continue;
        }

        // "--name value" or "--name=value".
        QString name = argument.mid(2);
        QString value;
        bool hasValue = false;
        // Only the first "=" splits, so "--title=a=b" gives the title "a=b"; an empty value after
        // "=" still counts as given, so "--output=" reaches the empty-folder check.
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
            hasValue = true;
        }
        const TChoiceOption* choice = FindChoiceOption(name);
        const bool takesText = name == QLatin1String("output") || name == QLatin1String("title");
        // Once this passes, a name that is neither output nor title has a non-null choice, which
        // the last branch below relies on.
        if (!argument.startsWith(QLatin1String("--")) || (!choice && !takesText))
            return Wrong(QStringLiteral("unknown option %1").arg(argument));
        if (!hasValue) {
            // The next argument is taken as the value as it stands, even when it starts with "-":
            // "--title --quiet" sets the title.
            if (i + 1 >= arguments.size())
                return Wrong(QStringLiteral("--%1 needs a value").arg(name));
            value = arguments[++i];
        }

        if (name == QLatin1String("output")) {
            if (value.isEmpty())
                return Wrong(QStringLiteral("--output needs a folder"));
            // Made absolute from the current folder; the folder is neither checked nor made here.
            command.Choices.OutputFolder = IncludeTrailingSeparator(AbsolutePath(value));
        } else if (name == QLatin1String("title")) {
            // size() counts UTF-16 units, so a character outside the basic plane counts twice.
            if (value.size() > kLongestTitle)
                return Wrong(QStringLiteral("--title: at most %1 characters, as in the window")
                                 .arg(kLongestTitle));
            command.Choices.Title = value;
        } else {
            const int index = ChoiceIndex(*choice, value);
            if (index < 0)
                return Wrong(QStringLiteral("--%1 %2: the value must be one of: %3")
                                 .arg(name, value, choice->Values.join(QLatin1String(", "))));
            // A repeated option overwrites the earlier one: the last occurrence wins.
            choice->Apply(command.Choices, index);
        }
    }
    // Checked after the loop, so errors in options are reported before a missing input.
    if (command.Inputs.isEmpty())
        return Wrong(QStringLiteral("--convert needs at least one file or folder"));
    return command;
}

QString HelpText()
{
    QStringList lines{
        QStringLiteral("Usage: tovenar [FILE|FOLDER...]"),
        QStringLiteral("       tovenar --convert [OPTIONS] FILE|FOLDER..."),
        QStringLiteral("       tovenar --help | --version"),
        QString(),
        QStringLiteral(
            "Without options, tovenar opens its window, with the files named in its list;"),
        QStringLiteral("when it runs already, the files go to its window instead."),
        QString(),
        QStringLiteral(
            "--convert turns the files into videos the PlayStation Portable plays, one after"),
        QStringLiteral(
            "another, without a window and without a display. A FOLDER stands for the videos"),
        QStringLiteral("in it (%1); its other files are skipped.")
            .arg(ValuesOf(kVideoExtensions,
                          [](const char* extension) {
                              // Each extension is shown as "*.ext"; the list is joined with
                              // spaces.
                              return QLatin1String("*.") + QLatin1String(extension);
                          })
                     .join(QLatin1Char(' '))),
        QStringLiteral("Outputs are named as the window names them; a source is never replaced."),
        QString(),
        QStringLiteral("Options of --convert, with the window's choices; the default comes first:"),
        QStringLiteral("  --output DIR          where the videos go, made when missing (%1)")
            .arg(QDir::toNativeSeparators(DefaultOutputFolder())),
    };
    // Each choice option gets two lines: its name and value name padded to 24 columns, followed by
    // its meaning, and then its values indented by 24 columns.
    for (const TChoiceOption& option : ChoiceOptions()) {
        const QString head = QStringLiteral("  --%1 %2")
                                 .arg(QLatin1String(option.Name), QLatin1String(option.ValueName));
        lines << head.leftJustified(24) + QLatin1String(option.Meaning);
        QStringList values = option.Values;
        // Moves the default to the front and keeps the others in order: values a, b, c with
        // default 2 print as "c (default), a, b".
        values.move(option.DefaultIndex, 0);
        values[0] += QLatin1String(" (default)");
        lines << QString(24, QLatin1Char(' ')) + values.join(QLatin1String(", "));
    }
    lines << QStringLiteral("  --title TEXT          the title the PSP shows (default: none)")
          << QStringLiteral("  --quiet               report only the files that failed")
          << QStringLiteral("  --help                print this help and end")
          << QStringLiteral("  --version             print the version and end") << QString()
          << QStringLiteral(
                 "Progress and the report go to standard error; on a terminal the line of the")
          << QStringLiteral("file being converted shows its percent and the time left.")
          << QString()
          << QStringLiteral(
                 "Exit status: 0 every file converted, 1 some file failed, 2 wrong command line,")
          << QStringLiteral(
                 "130 / 143 stopped by SIGINT / SIGTERM (the unfinished output is removed).")
          << QString() << QStringLiteral("Example:")
          << QStringLiteral(
                 "  tovenar --convert --output /media/psp --frame-rate 29.97 ~/Videos/holiday");
    // The text ends with a newline so it prints as whole lines.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString VersionText()
{
    // QLatin1String takes a narrow C string, so the version macro must expand to one.
    return QStringLiteral("tovenar %1\n").arg(QLatin1String(TOVENAR_VERSION));
}
