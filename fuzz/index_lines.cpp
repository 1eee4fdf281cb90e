// MIDlet index lines: the Java manager's records of the phone's index and the lines kept when a
// suite is taken off it.

#include "appobj.h"
#include "corvid/catalogue.h"
#include "fuzzroot.h"
#include "javastorage.h"
#include "platform/handsetfiles.h"
#include "platform/midletindex.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"
#include "suiteremoval.h"

#include <algorithm>

namespace
{
void checkRecord(const appobj &r)
{
    FUZZ_CHECK(r.id.size() <= appobj::idWidth && r.dir.size() <= appobj::dirWidth);
    FUZZ_CHECK(r.name.size() <= appobj::textWidth && r.jarPath.size() <= appobj::jarPathWidth);
    FUZZ_CHECK(r.author.size() <= appobj::textWidth && r.version.size() <= appobj::textWidth);
    FUZZ_CHECK(!r.name.contains('\0') && !r.dir.contains('\0') && !r.jarPath.contains('\0'));
    // A JAR path names a JAR right in the phone's storage folder, or nothing.
    const QString jar = QString::fromUtf8(r.jarPath);
    const QString folder = HandsetFiles::phoneJavaFolder() + QLatin1Char('/');
    if (!jar.isEmpty()) {
        FUZZ_CHECK(jar.startsWith(folder) && jar.endsWith(QLatin1String(".jar")));
        const QString name = jar.mid(folder.size());
        FUZZ_CHECK(!name.contains(QLatin1Char('/')) && name != QLatin1String(".."));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QByteArray index(reinterpret_cast<const char *>(data), qsizetype(size));
    root.write(Registries::phoneIndex(), index);

    const QList<appobj> records = Catalogue::readPhoneSuites().suites;
    for (const appobj &r : records)
        checkRecord(r);
    // Every line that is not blank gives one suite.
    const QList<QByteArray> lines = Registries::linesOf(index);
    FUZZ_CHECK(records.size() == std::count_if(lines.begin(), lines.end(), [](const QByteArray &l) {
                   return l != "\n" && l != "\r\n";
               }));
    const QByteArray first = records.isEmpty() ? QByteArray() : records.first().id;

    const QByteArray kept = SuiteRemoval::indexWithout(index, first);
    FUZZ_CHECK(kept.size() <= index.size());
    FUZZ_CHECK(SuiteRemoval::indexWithout(kept, first) == kept);
    // Read in blocks of any size, lines across their ends, the same lines stay.
    FUZZ_CHECK(SuiteRemoval::indexWithout(index, first, 7) == kept);
    if (first.size() == Registries::midletNumberLength)
        FUZZ_CHECK(!kept.startsWith(first) && !kept.contains('\n' + first));

    for (const QByteArray &line : index.split('\n')) {
        const Registries::IndexLine fields = Registries::splitIndexLine(line);
        FUZZ_CHECK(!fields.midletNumber.contains("||"));
    }
    return 0;
}
