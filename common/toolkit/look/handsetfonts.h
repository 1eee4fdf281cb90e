#pragma once

// The handset's font configuration: the system's font folders and their caches, without the
// desktop's rules. Reading the desktop's rules takes most of a program's start (some fifty
// files), and none of them changes what the look draws: it names its faces, their fallbacks
// and their hinting itself. Bitmap fonts stay out, as on the desktop.
namespace HandsetFonts
{
// Makes it the configuration of this process; before Qt first reads the fonts. Where it cannot
// be set up, the desktop's stays, which draws the same.
void use();
} // namespace HandsetFonts
