#pragma once

#include <QString>

class ZLanguage;
class ZListBox;
class ZSettings;

// The favourites: group "App" of the configuration file, slots 0 to 19 with the keys
// "name"+i, "run"+i and "icon"+i, shown behind a minimize-all row and a separator.
namespace Favourites
{
constexpr int slotCount = 20;
// Rows before the first favourite: minimize all, and the separator.
constexpr int firstRow = 2;

// Appends the two fixed rows and one row per named slot, in slot order.
void buildAppList(ZListBox &list, const ZSettings &settings, const ZLanguage &language);

// A run value naming an application by its identifier: it holds a "}".
bool isAppId(const QString &run);

QString name(int slot);
QString run(int slot);
// False when the change could not be stored.
bool rename(int slot, const QString &name);
// Frees the slot: its name, run value and icon become empty. False when that could not be
// stored.
bool remove(int slot);
} // namespace Favourites
