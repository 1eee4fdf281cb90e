#pragma once

#include "dialogs/mybasedlg.h"

class ZLanguage;
class ZSettings;

// The task manager's about box: logo, name, version, platform and credits on a scroll panel,
// closed with OK.
class ZAboutDialog : public MyBaseDlg
{
    Q_OBJECT
public:
    ZAboutDialog(const ZSettings &settings, const ZLanguage &language);

    // The user's logo file when it exists, otherwise the program's own.
    static QString logoFile(const QString &appDir);
};
