#pragma once
// The user's standard folders on the desktop (XDG user directories).
#include <string>

namespace kavrin::platform {

class UserFolders {
public:
    // XDG_PICTURES_DIR from the environment, else from
    // $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else
    // $HOME/Pictures. Empty when no home folder is known.
    static std::string PicturesDir();
    // Reads the XDG_PICTURES_DIR line of a user-dirs.dirs text ("$HOME" expanded).
    static std::string ParsePicturesDir(const std::string& userDirsText, const std::string& home);
};

}  // namespace kavrin::platform
