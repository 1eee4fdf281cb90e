#include "ui/zaboutdialog.h"

#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "look/picturefile.h"
#include "widgets/zimage.h"
#include "widgets/zlabel.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zseparator.h"
#include "widgets/zsoftkey.h"

#include <QApplication>
#include <QFile>

namespace
{

const char version[] = "0.4";

// One credit row; y is its top on the panel. The rows run from 85 to 150 between the separators at
// 80 and 173, so a further row means moving the second separator down.
struct Credit {
    const char *text;
    int y;
};
const Credit credits[] = {
    {"(c) 2026 The Kestrel developers", 85},
    {"Write to: kestrel@handset.invalid", 107},
    {"Thanks to everyone who tried it out", 129},
    {"Written for this handset suite", 150},
};

// The text is centred within width, not on the panel: placed at x 76 with width 250, its middle
// lies at 201.
ZLabel *centredLabel(QWidget *parent, const QString &text, int width)
{
    auto *label = new ZLabel(text, parent, nullptr, 0, 87);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

ZSeparator *separator()
{
    auto *line = new ZSeparator(nullptr, nullptr, 0, 65);
    line->setLength(300);
    return line;
}

} // namespace

ZAboutDialog::ZAboutDialog(const ZSettings &settings, const ZLanguage &language)
{
    setMainWidgetTitle(language.dlgAbout);
    auto *panel = new ZScrollPanel(this, nullptr, 0, 63);
    setContentWidget(panel);

    auto *logo = new ZImage(this, nullptr, 0);
    logo->setPixmap(pictureFile(logoFile(settings.appDir)));
    panel->addChild(logo, 10, 10);

    ZLabel *name = centredLabel(this, QStringLiteral("Kestrel"), 250);
    QFont bold = QApplication::font();
    bold.setWeight(QFont::Bold);
    name->setFont(bold);
    panel->addChild(name, 76, 5);
    panel->addChild(centredLabel(this, QLatin1String("ver. ") + QLatin1String(version), 244), 76,
                    28);
    panel->addChild(centredLabel(this, QStringLiteral("Platform: EZX-E8"), 250), 76, 52);
    panel->addChild(separator(), 10, 80);
    for (const Credit &credit : credits) {
        auto *line = new ZLabel(QLatin1String(credit.text), this, nullptr, 0, 87);
        line->setAutoResize(true);
        line->setPreferredWidth(312);
        panel->addChild(line, 10, credit.y);
    }
    panel->addChild(separator(), 10, 173);

    auto *keys = new ZSoftKey(nullptr, this, this);
    keys->setText(ZSoftKey::Left, language.ok);
    keys->setClickedSlot(ZSoftKey::Left, SLOT(accept()));
    setSoftKey(keys);
}

// Existence alone decides: the user's file is chosen without a look at its contents, and the
// program's own path is returned unchecked.
QString ZAboutDialog::logoFile(const QString &appDir)
{
    const QString user = appDir + QLatin1String("/Kestrel3_usr.png");
    return QFile::exists(user) ? user : appDir + QLatin1String("/Kestrel.png");
}
