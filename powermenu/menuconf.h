#pragma once

class QFile;

// The highlight geometry and colour of the menu picture, in the order "conf.ini" is read.
// Pixels unless stated; every value is 0 when "conf.ini" does not name it.
struct MenuConf {
    int icon0_y = 0; // top of the action row's highlight, picture coordinates
    int icon1_y = 0; // top of the cancel highlight
    int width0 = 0;  // size of an action highlight
    int width1 = 0;  // size of the cancel highlight
    int height0 = 0;
    int height1 = 0;
    int reflash_x = 0; // left edges of the highlights of actions 0, 1, 2 and of cancel
    int shut_x = 0;
    int reboot_x = 0;
    int cancel_x = 0;
    int start_x = 0; // top-left corner of the picture in the window
    int start_y = 0;
    int line_color = 0; // highlight outline as 0xRRGGBB
};

// The thirteen settings of "conf.ini" in the working directory; all 0 when it does not open.
MenuConf ini_soft();

// The integer value of key in the open file, searched from its start: the first line that is
// no "#" comment and holds key anywhere, its value taken from one character past the key.
// Lines are read in pieces of at most 49 characters, each piece a line of its own.
int getintformini(QFile &file, const char *key);
