// MIDlet index lines: the Java manager's records of the phone's index and the lines kept when a
// suite is taken off it.

#include "appobj.h"
#include "corvid/catalogue.h"
#include "fuzzroot.h"
#include "handsetfiles.h"
#include "javastorage.h"
#include "midletindex.h"
#include "registries.h"
#include "suiteremoval.h"

#include <cstring>

namespace
{
bool terminated(const char *field, std::size_t width)
{
    return std::memchr(field, '\0', width) != nullptr;
}

void checkRecord(const appobj &r)
{
    FUZZ_CHECK(terminated(r.id, sizeof r.id) && terminated(r.dir, sizeof r.dir));
    FUZZ_CHECK(terminated(r.name, sizeof r.name) && terminated(r.jarPath, sizeof r.jarPath));
    FUZZ_CHECK(terminated(r.author, sizeof r.author) && terminated(r.version, sizeof r.version));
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

    appobj *records = Catalogue::readPhoneSuites();
    for (const appobj *r = records; r; r = r->next)
        checkRecord(*r);
    const QByteArray first = records ? QByteArray(records->id) : QByteArray();
    freeobj(records);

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
