// The work of the large-registry rows, in a process of its own so that its peak memory is its
// own: "catalogue" builds the task manager's catalogue from the registries of the handset tree
// at EZX_ROOT, "read" only reads the card registry's bytes (the floor). Exits 0 when the work
// was done: the registry was there to read.

#include "model/catalogue.h"
#include "platform/handsetroot.h"
#include "platform/registries.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "read") == 0)
        return RegularFile::bytes(handsetPath(Registries::cardRegistry())).isEmpty() ? 1 : 0;
    if (!QFileInfo::exists(handsetPath(Registries::cardRegistry())))
        return 1;
    Catalogue catalogue;
    catalogue.buildIconList();
    return 0;
}
