#pragma once

#include <QString>

// Makes the folder at a handset path and the folders on its way below the handset's root that
// are missing, never one through a link: where a missing folder would be made below a link, nothing
// more is made and the call fails. Folders that already exist are used as they are, links among
// them included (a user's own link on the phone keeps working). True when the folder is there at
// the end.
bool makeFolders(const QString &handsetFolder);
