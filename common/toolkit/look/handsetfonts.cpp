/*
 * Builds a fontconfig configuration from a text in memory and makes it the process's current one.
 */
#include "look/handsetfonts.h"

#include <fontconfig/fontconfig.h>

namespace
{
// The text starts right after the bracket because an XML declaration must be the very first thing
// in its document.
const char configuration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="outline"><bool>false</bool></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
)";
} // namespace

namespace HandsetFonts
{

void use()
{
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    // Made current, the configuration reads its fonts and is held by the process.
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(configuration),
                                       FcTrue))
        FcConfigSetCurrent(config);
    // Gives up this function's own reference; if parsing failed, that frees the configuration.
    FcConfigDestroy(config);
}

} // namespace HandsetFonts
