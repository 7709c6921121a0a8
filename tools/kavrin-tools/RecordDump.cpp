/*
 * Picks the schema for a file kind, binds the file into a fresh record of that schema and prints
 * the record as canonical JSON, while load and bind problems collect in one report.
 */
#include "RecordDump.h"

#include <memory>
#include <ostream>

#include "RecordSchema.h"
#include "SourceFile.h"

namespace kavrin::tools {

// The two fixed names are tested before the folder, so Machines/locale.json is a string table
// while Machines/door.json is a machine.
FileKind KindFromName(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    if (name == "Kavrin.json") return FileKind::Catalogue;
    if (name == "locale.json") return FileKind::StringTable;
    if (file.parent_path().filename() == "Machines") return FileKind::Machine;
    return FileKind::Adventure;
}

std::optional<FileKind> KindFromWord(const std::string& word) {
    if (word == "adventure") return FileKind::Adventure;
    if (word == "catalogue") return FileKind::Catalogue;
    if (word == "table") return FileKind::StringTable;
    if (word == "machine") return FileKind::Machine;
    return std::nullopt;
}

int DumpFile(const std::filesystem::path& file, FileKind kind, std::ostream& out, std::ostream& err) {
    const RecordSchema& schema = kind == FileKind::Catalogue     ? CatalogueSchema()
                                 : kind == FileKind::StringTable ? StringTableSchema()
                                 : kind == FileKind::Machine     ? MachineFormSchema()
                                                                 : AdventureSchema();
    Report report;
    auto source = SourceFile::Load(file, file.string(), report);
    // The record is untyped here, so its deleter must come from the same schema that created it.
    std::unique_ptr<void, void (*)(void*)> record(schema.create(), schema.destroy);
    bool bound = source && source->Bind(schema, record.get(), report);
    // Printed before the test below, so err gets the report on success too.
    report.Print(err);
    if (!bound || report.hasErrors()) return 1;
    out << CanonicalText(schema.write(record.get()));
    return 0;
}

}  // namespace kavrin::tools
