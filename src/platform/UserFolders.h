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
    // The same for XDG_DOCUMENTS_DIR, else $HOME/Documents.
    static std::string DocumentsDir();
    // Reads the XDG_PICTURES_DIR line of a user-dirs.dirs text ("$HOME" expanded).
    static std::string ParsePicturesDir(const std::string& userDirsText, const std::string& home);
    // The line of any of them ("XDG_DOCUMENTS_DIR").
    static std::string ParseUserDir(const std::string& userDirsText, const std::string& home, const std::string& key);
};

}  // namespace kavrin::platform
