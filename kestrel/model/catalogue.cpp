/*
 * Looks up names and icons for running programs and writes them into the rows of a process scan.
 * The two build methods fill iconMap and javaNameMap from registry and index files, and runKestrel
 * calls both before it makes a window. Nativ then reads iconMap for application tasks and LoadIMG
 * reads javaNameMap for Java tasks; both change the rows in place and leave the maps alone.
 */
#include "model/catalogue.h"

#include "core/trace.h"
#include "core/zsettings.h"
#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/midletindex.h"
#include "platform/pictureformat.h"
#include "platform/registries.h"
#include "platform/regularfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace
{
// An index line is read up to this many characters, its line end included.
const int indexLineLength = 256;

// Keeps an entry only when its type is 0 and it has both an Exec and an icon. isSystem is stored
// with it because Nativ picks its matching rule by it.
void readIconRegistry(QMap<QString, IconEntry> &iconMap, const QString &registry, quint8 isSystem)
{
    Registries::forEachEntry(registry, [&](const Registries::Entry &entry) {
        const QString icon = entry.simpleIcon.isEmpty() ? entry.bigIcon : entry.simpleIcon;
        if (entry.appType == 0 && !entry.exec.isEmpty() && !icon.isEmpty())
            iconMap[entry.exec] = IconEntry{icon, entry.name, isSystem};
    });
}

void readJavaIndex(QMap<QString, QString> &names, const QString &indexFile)
{
    QByteArray index = RegularFile::bytes(handsetPath(indexFile));
    QBuffer file(&index);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        // A line over the limit comes back in pieces, and each piece then passes through the
        // checks below like a line of its own.
        QByteArray line = file.readLine(indexLineLength + 1);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (!line.contains("||"))
            continue; // no name field: nothing to show for it
        const Registries::IndexLine fields = Registries::splitIndexLine(line);
        names[QString::fromLatin1(fields.midletNumber)] = fields.displayName();
    }
}

void readJavaIndexIfPresent(QMap<QString, QString> &names, const QString &indexFile,
                            const char *where)
{
    if (QFileInfo::exists(handsetPath(indexFile)))
        readJavaIndex(names, indexFile);
    else
        debugTrace(QLatin1String("java name: get name on ") + QLatin1String(where) +
                   QLatin1String(" - no exist DB"));
}

// The card's Java folder as the task manager finds it (a handset path).
QString cardJavaStorage(const QString &javaFolderInSD)
{
    return HandsetFiles::cardSystemFolder() + QLatin1Char('/') + javaFolderInSD;
}

// Compares with ASCII 0 to 9, since QChar::isDigit would also accept the digits of other scripts.
bool onlyDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The first MIDlet icon that exists, or an empty string.
QString midletIconPath(const ZSettings &settings, const QString &midletId)
{
    const QString suite =
        QLatin1String("/MIDlet") + midletId + QLatin1String("/Files/MIDlet-1.png");
    const QString phoneJava = HandsetFiles::phoneJavaFolderOfTaskManager();
    // The order decides: the card's downloaded suite comes before the phone's, and the phone's
    // system applications are tried last.
    const QString candidates[] = {
        cardJavaStorage(settings.javaFolderInSD) + QLatin1String("/DownloadApps") + suite,
        phoneJava + QLatin1String("/DownloadApps") + suite,
        phoneJava + QLatin1String("/SystemApps") + suite,
    };
    for (const QString &path : candidates) {
        if (QFileInfo::exists(handsetPath(path)))
            return handsetPath(path);
    }
    return QString();
}

// The size of a picture file, from its header; an empty size when it is none.
QSize pictureSize(const QString &hostPath)
{
    QByteArray bytes = RegularFile::bytes(hostPath);
    QBuffer buffer(&bytes);
    const char *format = pictureFormatOf(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(!format);
    return reader.size();
}

// The action edits the list's own elements; it must not insert or remove tasks, which would break
// the running iteration.
template <class Action> void forEachTaskOf(Tasks &tasks, Task::Kind kind, Action action)
{
    for (Task &task : tasks) {
        if (task.kind == kind)
            action(task);
    }
}
} // namespace

void Catalogue::buildIconList()
{
    debugTrace(QStringLiteral("Build list of icon"));
    iconMap.clear();
    // The card goes first: an Exec found in both registries ends as a system entry and then needs
    // an exact name match in Nativ.
    readIconRegistry(iconMap, Registries::cardRegistry(), 0);
    readIconRegistry(iconMap, Registries::systemRegistry(), 1);
}

void Catalogue::buildJavaNameList(const QString &javaFolderInSD)
{
    debugTrace(QStringLiteral("Build list of java name"));
    javaNameMap.clear();
    // A null string is how getJavaFolderInSD reports that there is no folder.
    if (!javaFolderInSD.isNull()) {
        debugTrace(QStringLiteral("java name: get name on SD"));
        readJavaIndexIfPresent(javaNameMap,
                               Registries::indexInStorage(cardJavaStorage(javaFolderInSD)), "SD");
    }
    debugTrace(QStringLiteral("java name: get name on Phone"));
    readJavaIndexIfPresent(javaNameMap, Registries::phoneIndexOfTaskManager(), "Phone");
}

void Catalogue::Nativ(Tasks &tasks) const
{
    traceLine(QStringLiteral("Nativ: Repleace icon"));
    debugTrace(QString::number(tasks.size()));
    forEachTaskOf(tasks, Task::NativeTask, [&](Task &task) {
        // Entries are tried in the order of their Exec strings, and the first match ends the
        // search. A task named "calc" takes a card entry with Exec "/a/calc2", while a system
        // entry must be exactly "calc".
        for (auto it = iconMap.cbegin(); it != iconMap.cend(); ++it) {
            const bool matches =
                it->isSystem ? it.key() == task.name : it.key().contains(task.name);
            if (!matches)
                continue;
            if (!it->name.isEmpty())
                task.name = it->name;
            task.icon = {TaskIcon::RegistryIcon, it->icon};
            // Needed for more than speed: task.name may have changed, and further keys would be
            // compared with the new name.
            break;
        }
    });
    traceLine(QStringLiteral("Nativ: end repleace icon"));
}

// For "kvm -launch 42 -x" the text after the 7 characters of "-launch" is " 42 -x", which becomes
// "42" and then "00042". A longer word is not shortened, and a line that ends in "-launch" gives
// "00000".
QString midletIdOf(const QString &cmdline)
{
    const qsizetype launch = cmdline.indexOf(QLatin1String("-launch"));
    if (launch < 0)
        return QString();
    QString id = cmdline.mid(launch + 7);
    while (id.startsWith(QLatin1Char(' ')))
        id.remove(0, 1);
    // With no blank left indexOf gives -1, and left(-1) returns the whole text.
    id = id.left(id.indexOf(QLatin1Char(' ')));
    while (id.size() < Registries::midletNumberLength)
        id.prepend(QLatin1Char('0'));
    return id;
}

void Catalogue::LoadIMG(Tasks &tasks, const ZSettings &settings) const
{
    traceLine(QStringLiteral("java name: Repleace name"));
    forEachTaskOf(tasks, Task::JavaTask, [&](Task &task) {
        const QString midletId = midletIdOf(task.cmdline);
        if (midletId.isNull())
            return;
        // The number comes from another process's command line: only digits go into a path.
        QString path;
        if (settings.showJavaIcon && onlyDigits(midletId))
            path = midletIconPath(settings, midletId);
        const bool own = path.isEmpty();
        if (own)
            path = settings.appDir + QLatin1String("/img/java.png");
        traceLine(QLatin1String("LoadIMG: ") + tracedPath(path));
        // Measured only for the trace: a 20 by 19 picture is reported, a 19 by 19 one is not, and
        // nothing is scaled here.
        const QSize size = pictureSize(path);
        if (size.width() > listIconSize || size.height() > listIconSize)
            traceLine(QStringLiteral("Mashtab Image"));
        task.icon = own ? TaskIcon{TaskIcon::OwnPicture, QStringLiteral("/img/java.png")}
                        : TaskIcon{TaskIcon::SuitePicture, path};
        // Keys are compared whole, so the zeros added by midletIdOf matter here. An empty stored
        // name is treated like a missing one.
        const QString name = javaNameMap.value(midletId);
        // The number is the command line's bytes, which the handset writes in UTF-8.
        task.name =
            name.isEmpty()
                ? QString::fromUtf8(
                      (QLatin1String("Java ID:'") + midletId + QLatin1Char('\'')).toLatin1())
                : name;
    });
    traceLine(QStringLiteral("java name: end repleace "));
}
