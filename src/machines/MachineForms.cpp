/*
 * Turns an adventure's machine files into templates the game can open by name. Register first
 * withdraws the templates of the previous call, then loads each JSON file, checks it against the
 * screen's limits and registers a function that calls the installed builder. The builder and the
 * list of registered names live for the whole program, so SetBuilder has to run before Register;
 * without a builder nothing is registered.
 */
#include "machines/MachineForms.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "content/Binder.h"
#include "content/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace kavrin {

namespace {

// A static inside the function is created on first use, so a builder can be installed without
// depending on the order in which globals are initialised.
MachineForms::Builder& TheBuilder() {
    static MachineForms::Builder b;
    return b;
}

std::vector<std::string>& Current() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void MachineForms::SetBuilder(Builder builder) { TheBuilder() = std::move(builder); }

const std::vector<std::string>& MachineForms::Registered() { return Current(); }

bool MachineForms::Load(const std::string& file, MachineFormCfg& out) {
    auto node = ReadJsonFile(file);  // logs why it could not
    if (!node) return false;
    // Binding goes into a fresh record that is moved to `out` only at the end, so a failed load
    // leaves the caller's record as it was.
    MachineFormCfg fresh;
    try {
        NodeToObject(fresh, node.get());
    } catch (const std::exception& e) {
        engine::Log::Error(file + ": " + e.what());
        return false;
    }
    if (std::string why = LimitProblem(fresh); !why.empty()) {
        engine::Log::Error(file + ": " + why + "; the file is left out");
        return false;
    }
    out = std::move(fresh);
    return true;
}

// A control the screen has no room for would be dropped, and the puzzle
// would then solve without it: such a file is refused as a whole.
std::string MachineForms::LimitProblem(const MachineFormCfg& form) {
    // A list missing from the file counts as zero controls.
    const size_t toggles = form.toggles ? form.toggles->size() : 0;
    const size_t labels = form.labels ? form.labels->size() : 0;
    if (toggles > static_cast<size_t>(kMachineFormMaxToggles))
        return std::to_string(toggles) + " switches, where a machine holds at most " + std::to_string(kMachineFormMaxToggles);
    if (labels > static_cast<size_t>(kMachineFormMaxLabels))
        return std::to_string(labels) + " counters, where a machine holds at most " + std::to_string(kMachineFormMaxLabels);
    if (form.hintButtons < 0 || form.hintButtons > kMachineFormMaxHintButtons)
        return "\"hintButtons\" is " + std::to_string(form.hintButtons) + ", where a machine holds 0 to " +
               std::to_string(kMachineFormMaxHintButtons);
    return {};
}

std::vector<std::string> MachineForms::Register(const std::string& adventurePath) {
    // Old templates go first, even if the new adventure has no machines. Left in place, they would
    // also make the check below take a repeated name for a built-in machine.
    for (const std::string& name : Current()) engine::Resources::UnregisterTemplate("Machines/" + name);
    Current().clear();
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(adventurePath) / kMachineFormFolder;
    std::error_code ec;
    // The error code overload keeps a missing folder from throwing; an adventure without one
    // simply has no machines.
    if (!TheBuilder() || !fs::is_directory(folder, ec)) return {};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of registration and of the returned
    // names repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        const std::string path = "Machines/" + name;
        if (engine::Resources::HasTemplate(path)) {
            engine::Log::Error(file.string() + ": the machine \"" + name +
                               "\" is built into the app; the file is left out");
            continue;
        }
        // The file is read once here: every opening builds from this record.
        auto form = std::make_shared<MachineFormCfg>();
        if (!Load(file.string(), *form)) continue;
        const std::string dir = adventurePath;
        Builder build = TheBuilder();
        // The function keeps its own copy of the builder and shares ownership of the form, so both
        // outlast this call, and a later SetBuilder affects only later registrations.
        engine::Resources::RegisterTemplate(path, [build, name, form, dir](engine::Transform* parent) {
            return build(parent, name, *form, dir);
        });
        Current().push_back(name);
    }
    return Current();
}

}  // namespace kavrin
