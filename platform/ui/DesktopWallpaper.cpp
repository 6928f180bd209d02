/*
 * Sets the desktop's wallpaper by running the tool that the session's desktop understands. The
 * family is settled at construction, from the environment unless the caller gives it, and apply()
 * chooses gsettings or xfconf-query by it, turning to feh when that tool is absent or fails. Small
 * helpers translate the placement and the path into each tool's own spelling. The calls then go
 * through runAll() in order, stopping at the first failure; settings made before it are not rolled
 * back.
 */
#include "platform/ui/DesktopWallpaper.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace vistrel {

namespace {

std::string lowerCase(std::string s)
{
    // tolower() is defined only for EOF and values an unsigned char can hold, so the lambda's
    // parameter type keeps negative chars, such as UTF-8 bytes, out of it.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

DesktopFamily familyOfName(const std::string& name)
{
    const std::string n = lowerCase(name);
    if (n == "gnome" || n == "gnome-classic" || n == "gnome-flashback" || n == "unity"
        || n == "budgie" || n == "budgie:gnome" || n == "pantheon" || n == "ubuntu"
        || n == "pop")
        return DesktopFamily::Gnome;
    if (n == "x-cinnamon" || n == "cinnamon")
        return DesktopFamily::Cinnamon;
    if (n == "mate")
        return DesktopFamily::Mate;
    if (n == "xfce" || n == "xfce4" || n == "xubuntu")
        return DesktopFamily::Xfce;
    return DesktopFamily::Other;
}

std::string envOrEmpty(const char* name)
{
    const char* v = std::getenv(name);
    // getenv() gives null for an unset variable, and a std::string must not be built from null;
    // unset and empty therefore look the same to the caller.
    return v ? v : "";
}

std::string fileUri(const std::string& path)
{
    // Full encoding percent-escapes what a URI cannot hold: a file named "a b.png" ends up as
    // "a%20b.png".
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

// gsettings' picture-options; a picture at an offset has no equivalent.
std::string gsettingsOption(WallpaperPlacement placement)
{
    // With every placement listed and no default, a compiler that checks enum switches can point
    // out a new value missing here. Centred and offset pictures both leave the switch for the
    // return below.
    switch (placement) {
    case WallpaperPlacement::Tiled: return "wallpaper";
    case WallpaperPlacement::Stretched: return "stretched";
    case WallpaperPlacement::Centered:
    case WallpaperPlacement::AtPosition: break;
    }
    return "centered";
}

// xfdesktop's image-style: 1 centred, 2 tiled, 3 stretched.
std::string xfconfStyle(WallpaperPlacement placement)
{
    switch (placement) {
    case WallpaperPlacement::Tiled: return "2";
    case WallpaperPlacement::Stretched: return "3";
    case WallpaperPlacement::Centered:
    case WallpaperPlacement::AtPosition: break;
    }
    return "1";
}

std::string fehOption(WallpaperPlacement placement)
{
    switch (placement) {
    case WallpaperPlacement::Tiled: return "--bg-tile";
    case WallpaperPlacement::Stretched: return "--bg-scale";
    case WallpaperPlacement::Centered:
    case WallpaperPlacement::AtPosition: break;
    }
    return "--bg-center";
}

// gsettings parses its value as GVariant text; a quoted string keeps any path a string.
std::string gvariantString(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // A bare quote would end the literal early and a bare backslash would start an escape, so
        // it's.png becomes 'it\'s.png'.
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

bool endsWith(const std::string& s, const std::string& tail)
{
    // The length test must come first: the sizes are unsigned, so the subtraction would wrap round
    // for a string shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

DesktopFamily desktopFamilyFrom(const std::string& currentDesktop, const std::string& session)
{
    std::istringstream names(currentDesktop);
    // The first name with a known family wins: "foo:XFCE" passes over foo and gives Xfce.
    for (std::string name; std::getline(names, name, ':');) {
        const DesktopFamily family = familyOfName(name);
        if (family != DesktopFamily::Other)
            return family;
    }
    // A list that is set but holds no known name stays Other; the session name is not consulted
    // then.
    return currentDesktop.empty() ? familyOfName(session) : DesktopFamily::Other;
}

// Only a reference to `runner` is kept, so it must outlive this object.
DesktopWallpaper::DesktopWallpaper(CommandRunner& runner, DesktopFamily family)
    : runner_(runner), family_(family)
{
}

DesktopWallpaper::DesktopWallpaper(CommandRunner& runner)
    : DesktopWallpaper(runner, desktopFamilyFrom(envOrEmpty("XDG_CURRENT_DESKTOP"),
                                                 envOrEmpty("DESKTOP_SESSION")))
{
}

bool DesktopWallpaper::apply(const std::string& pictureFile, WallpaperPlacement placement)
{
    switch (family_) {
    case DesktopFamily::Gnome:
    case DesktopFamily::Cinnamon:
    case DesktopFamily::Mate:
        if (runner_.isAvailable("gsettings") && applyWithGsettings(pictureFile, placement))
            return true;
        break;
    case DesktopFamily::Xfce:
        if (runner_.isAvailable("xfconf-query") && applyWithXfconf(pictureFile, placement))
            return true;
        break;
    case DesktopFamily::Other:
        break;
    }
    return runner_.isAvailable("feh") && applyWithFeh(pictureFile, placement);
}

bool DesktopWallpaper::applyWithGsettings(const std::string& pictureFile, WallpaperPlacement placement)
{
    const std::string option = gvariantString(gsettingsOption(placement));
    if (family_ == DesktopFamily::Mate) {
        return runAll("gsettings",
                      {{"set", "org.mate.background", "picture-options", option},
                       {"set", "org.mate.background", "picture-filename", gvariantString(pictureFile)}});
    }
    const std::string schema = family_ == DesktopFamily::Cinnamon ? "org.cinnamon.desktop.background"
                                                                  : "org.gnome.desktop.background";
    // The picture-uri keys take a URI, unlike MATE's picture-filename above, which takes the plain
    // path.
    const std::string uri = gvariantString(fileUri(pictureFile));
    if (!runAll("gsettings", {{"set", schema, "picture-options", option},
                              {"set", schema, "picture-uri", uri}}))
        return false;
    // Newer GNOME shows this one in dark mode; older ones lack the key, which is fine.
    if (family_ == DesktopFamily::Gnome)
        runner_.run("gsettings", {"set", schema, "picture-uri-dark", uri});
    return true;
}

bool DesktopWallpaper::applyWithXfconf(const std::string& pictureFile, WallpaperPlacement placement)
{
    const CommandRunner::Result listing = runner_.run("xfconf-query", {"-c", "xfce4-desktop", "-l"});
    if (!listing.started || listing.exitCode != 0)
        return false;

    // Every monitor and workspace keeps its own image; set them all.
    std::vector<std::string> imageProperties;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        if (endsWith(line, "/last-image"))
            imageProperties.push_back(line);
    }
    std::vector<std::vector<std::string>> calls;
    // With no image property listed there is nothing to overwrite, so a pair is created for the
    // first monitor and workspace: -n creates a missing property and -t gives the type it needs.
    if (imageProperties.empty()) {
        const std::string base = "/backdrop/screen0/monitor0/workspace0/";
        calls.push_back({"-c", "xfce4-desktop", "-p", base + "image-style", "-n", "-t", "int", "-s",
                         xfconfStyle(placement)});
        calls.push_back({"-c", "xfce4-desktop", "-p", base + "last-image", "-n", "-t", "string", "-s",
                         pictureFile});
    }
    for (const std::string& property : imageProperties) {
        // Cutting the 10 characters of "last-image" keeps the trailing slash, so
        // ".../workspace0/last-image" leads to ".../workspace0/image-style" beside it.
        const std::string base = property.substr(0, property.size() - std::string("last-image").size());
        calls.push_back({"-c", "xfce4-desktop", "-p", base + "image-style", "-s", xfconfStyle(placement)});
        calls.push_back({"-c", "xfce4-desktop", "-p", property, "-s", pictureFile});
    }
    return runAll("xfconf-query", calls);
}

bool DesktopWallpaper::applyWithFeh(const std::string& pictureFile, WallpaperPlacement placement)
{
    return runAll("feh", {{fehOption(placement), pictureFile}});
}

bool DesktopWallpaper::runAll(const std::string& program,
                              const std::vector<std::vector<std::string>>& calls)
{
    // An empty list would count as success; each caller passes at least one call.
    for (const std::vector<std::string>& arguments : calls) {
        const CommandRunner::Result r = runner_.run(program, arguments);
        // Both tests matter, since a program that was killed on timeout has started but still
        // carries exitCode -1.
        if (!r.started || r.exitCode != 0)
            return false;
    }
    return true;
}

} // namespace vistrel
