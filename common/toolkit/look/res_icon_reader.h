#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The handset theme: small pictures known by name ("fm_folder_small.bmp", "error_pop.bmp").
// The names keep the suffixes the handset's registries and programs use; the pictures are the
// suite's own, built into the program. Readers are cheap to make: every reader shares one cache
// of the pictures already loaded. GUI thread only.
class RES_ICON_Reader
{
public:
    // The theme's picture for name, a null pixmap when the theme has none of that name.
    // With cache set the picture is kept for later requests; every program passes true.
    QPixmap getIcon(const QString &name, bool cache) const;

    // Every name the theme knows, in alphabetical order.
    static QStringList iconNames();
};
