#pragma once
// The content and resources folders a command draws or plays from: the ones
// given on its command line, else the bundled ones (installed, or the source
// tree the tools were built from, wherever they are started).
#include <iosfwd>
#include <string>

namespace kavrin::tools {

// Fills the empty ones and makes both absolute, the content the folder that
// holds GameData/ (a GameData folder given is taken too): the content found
// by engine::FindBundledData, the resources beside the content (else the
// bundled ones). False, with one line on `err` naming where it looked, when
// the content holds no GameData/ (a command that goes on would only draw or
// print empty screens). `adventuresFolder`: a folder given that holds the
// adventures themselves is taken as it is.
bool FindDataFolders(const std::string& command, std::string& content, std::string& resources, std::ostream& err,
                     bool adventuresFolder = false);

}  // namespace kavrin::tools
