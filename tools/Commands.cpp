/*
 * Implements packsetup's three commands. RunPacksetup dispatches on the first argument to Build,
 * Inspect or Verify, and each of these reads its own options through ParseArguments into an
 * Arguments record. Build plans the package, refuses an output that is also one of its inputs,
 * writes the file and prints its layout. Inspect reads a setup file, removes the digest from the
 * banner, picks file names that do not clash, can extract the payload, and prints or writes the
 * description. Verify reads the file and checks every value by converting it to its description
 * form and back. A UsageError returns kExitUsage and repeats the usage text; any other
 * std::exception returns kExitFailed.
 */
#include "tools/Commands.h"

#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "format/Cp1251.h"
#include "format/PayloadDigest.h"
#include "format/ScriptWriter.h"
#include "format/ValueForms.h"
#include "tools/FormatErrors.h"
#include "tools/PackageBuilder.h"
#include "tools/PackageDescriber.h"
#include "tools/PackageFields.h"
#include "tools/SetupFileContents.h"

namespace {

// This text goes to err when no arguments are given and after every UsageError. It goes to out for
// the help forms.
constexpr const char* kUsage =
    "usage:\n"
    "  packsetup build DESCRIPTION --stub SETUP.EXE -o OUTPUT.EXE [--payload-dir DIR]...\n"
    "      Writes OUTPUT.EXE: SETUP.EXE with the package of DESCRIPTION behind it. Source and\n"
    "      licence files are looked up in each --payload-dir in turn, or beside DESCRIPTION.\n"
    "  packsetup inspect SETUP.EXE [-o DESCRIPTION] [--extract DIR]\n"
    "      Prints the description of a setup file's package (or writes it to DESCRIPTION);\n"
    "      --extract also writes its payload files and licence text into DIR.\n"
    "  packsetup verify SETUP.EXE\n"
    "      Checks that a setup file's package is whole: trailer, counts, sizes, and the\n"
    "      payload against the SHA-256 digest that build writes into the banner.\n"
    "Sign a setup file only after packsetup has written it: signing comes last.\n";

// This is a separate type so RunPacksetup can tell a wrong command line (exit 2, usage repeated)
// from every other failure (exit 1).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "command FILE --option VALUE ...": one positional argument, options with one value each.
struct Arguments {
    // This is the single positional argument. ParseArguments throws if it is still empty once all
    // arguments are read.
    std::string File;
    // Maps each option to its values in command-line order. A repeated option appends to its
    // vector instead of replacing the earlier value.
    std::map<std::string, std::vector<std::string>> Options;

    // Returns nullopt for an absent option and throws for a repeated one. Only --payload-dir may
    // repeat, and Build reads that one straight from Options.
    std::optional<std::string> Single(const std::string& name) const {
        const auto it = Options.find(name);
        if (it == Options.end()) return std::nullopt;
        if (it->second.size() > 1) throw UsageError(name + " is given more than once");
        return it->second.front();
    }
    std::string Required(const std::string& name) const {
        std::optional<std::string> value = Single(name);
        if (!value) throw UsageError("missing " + name);
        return *value;
    }
};

// args[0] is the command name and is skipped. An argument of two or more characters that starts
// with '-' is an option and must be in allowed. Its value is the next argument, even if that one
// starts with '-'. A lone "-" counts as positional. For example, {"inspect","a.exe","-o","d.txt"}
// gives File "a.exe" and Options {"-o": ["d.txt"]}.
Arguments ParseArguments(const std::vector<std::string>& args,
                         const std::vector<std::string>& allowed) {
    Arguments parsed;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() > 1 && arg.front() == '-') {
            bool known = false;
            for (const std::string& name : allowed) known = known || name == arg;
            if (!known) throw UsageError("unknown option " + arg);
            if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
            parsed.Options[arg].push_back(args[++i]);
        } else if (parsed.File.empty()) {
            parsed.File = arg;
        } else {
            throw UsageError("unexpected argument " + arg);
        }
    }
    // The message names the command, for example "inspect needs a file".
    if (parsed.File.empty()) throw UsageError(args[0] + " needs a file");
    return parsed;
}

// The error_code overload makes a missing path, such as an output not yet written, compare as
// different instead of throwing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// A comma goes before each digit that has a multiple of three digits after it. For 1234567 (seven
// digits) that is before i=1 and i=4, giving "1,234,567".
std::string Thousands(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

int Build(const std::vector<std::string>& args, std::ostream& out) {
    const Arguments parsed = ParseArguments(args, {"--stub", "-o", "--payload-dir"});
    const std::filesystem::path description = PathFromUtf8(parsed.File);
    const std::filesystem::path stub = PathFromUtf8(parsed.Required("--stub"));
    const std::filesystem::path output = PathFromUtf8(parsed.Required("-o"));
    std::vector<std::filesystem::path> payloadDirs;
    if (const auto it = parsed.Options.find("--payload-dir"); it != parsed.Options.end()) {
        for (const std::string& dir : it->second) payloadDirs.push_back(PathFromUtf8(dir));
    }

    // The plan is made first because its payload sources are needed for the clash checks. All
    // checks run before WritePlannedPackage, so no input is truncated by writing the output.
    const PackagePlan plan = PlanPackage(description, payloadDirs);
    for (const std::filesystem::path& input : {stub, description}) {
        if (SameFile(input, output)) {
            throw PackageWriteError("the output '" + PathToUtf8(output) +
                                    "' is an input of the build");
        }
    }
    for (const PayloadSource& file : plan.Payload) {
        if (SameFile(file.Source, output)) {
            throw PackageWriteError("the output '" + PathToUtf8(output) +
                                    "' is a payload file of the package");
        }
    }
    // The layout returned by the writer supplies every size in the summary. The trailer is always
    // reported as 4 bytes.
    const SetupFileLayout layout = WritePlannedPackage(plan, stub, output);
    out << "wrote " << PathToUtf8(output) << ": " << Thousands(layout.FileSize())
        << " bytes (setup program " << Thousands(layout.ImageSize) << ", padding " << layout.Padding
        << ", script " << Thousands(layout.ScriptSize) << ", " << plan.Payload.size() << " files "
        << Thousands(layout.PayloadSize) << ", trailer 4)\n"
        << "If you sign it, sign it now: signing must be the last step.\n";
    return kExitOk;
}

// A setup file whose package setup would refuse to load.
class DamagedSetupFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds the file's path to a format failure. DamagedSetupFile is still a std::exception, so
// RunPacksetup returns kExitFailed for it.
SetupFileContents ReadForCommand(const std::filesystem::path& setupFile) {
    try {
        return ReadSetupFile(setupFile);
    } catch (const PackageFormatError& e) {
        throw DamagedSetupFile(PathToUtf8(setupFile) + " is damaged: " + e.what());
    }
}

// Where inspect puts each payload file inside the extract folder: its own name with "/"
// separators, or under "file-N/" when an earlier entry has the same name in any case (the
// folder may be on a file system that ignores case). `used` holds the upper-case cp1251 names.
std::vector<std::string> PayloadNames(const PackageScript& script, std::set<std::string>& used) {
    // Backslashes become '/'. Names are compared in upper-case cp1251 and converted to UTF-8 only
    // afterwards. The prefixed name is recorded too, so later entries and the licence avoid it. N
    // is the entry's 1-based position. For example, "a.txt" then "A.TXT" gives "a.txt" and
    // "file-2/A.TXT".
    std::vector<std::string> names;
    for (size_t entry = 0; entry < script.FileEntries(); ++entry) {
        std::string name(script.Entry(entry, FileLine::FileName));
        for (char& c : name) c = c == '\\' ? '/' : c;
        if (!used.insert(UpperCaseCp1251(name)).second) {
            name = "file-" + std::to_string(entry + 1) + "/" + name;
            used.insert(UpperCaseCp1251(name));
        }
        names.push_back(Cp1251ToUtf8(name));
    }
    return names;
}

// Tries licence.txt, then licence-1.txt, licence-2.txt and so on, until a name is found that no
// payload file uses in any case.
std::string LicenceName(const std::set<std::string>& used) {
    std::string name = "licence.txt";
    for (int n = 1; used.count(UpperCaseCp1251(name)); ++n) {
        name = "licence-" + std::to_string(n) + ".txt";
    }
    return name;
}

// Binary mode keeps the text's bytes unchanged. Closing before the check makes a failed flush
// count as a failure as well.
void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw PackageWriteError("cannot write '" + PathToUtf8(path) + "'");
}

int Inspect(const std::vector<std::string>& args, std::ostream& out) {
    const Arguments parsed = ParseArguments(args, {"-o", "--extract"});
    const std::filesystem::path setupFile = PathFromUtf8(parsed.File);
    const std::optional<std::string> extract = parsed.Single("--extract");
    const std::optional<std::string> description = parsed.Single("-o");
    // This check runs before the setup file is read, so the file is never truncated by its own
    // description.
    if (description && SameFile(PathFromUtf8(*description), setupFile)) {
        throw UsageError("the description would overwrite the setup file");
    }
    const SetupFileContents contents = ReadForCommand(setupFile);
    const PackageScript& script = contents.Script;
    // The description names the banner's own text; a build adds the digest again.
    PackageScript described = script;
    // Only the copy loses the digest; the script read from the file stays as it was for
    // extraction.
    described.Header(Line::Banner) = BannerWithoutDigest(script.Header(Line::Banner));

    // Names are chosen even without --extract, because the description refers to payload files and
    // the licence by these names.
    std::set<std::string> used;
    std::vector<std::string> sources = PayloadNames(script, used);
    std::string licence = LicenceName(used);
    if (extract) {
        const std::filesystem::path folder = PathFromUtf8(*extract);
        std::filesystem::create_directories(folder);
        // A licence file is written only when there is licence text. The description gets the
        // licence name in either case.
        if (!script.LicenseText.empty()) {
            WriteTextFile(folder / licence, Cp1251ToUtf8(script.LicenseText));
        }
        // Payload files lie back to back in entry order from PayloadOffset. Each one's size comes
        // from its FileSize line. A size that does not parse throws PackageFormatError, which
        // gives exit 1.
        uint64_t offset = contents.PayloadOffset();
        for (size_t i = 0; i < sources.size(); ++i) {
            const std::filesystem::path target = folder / PathFromUtf8(sources[i]);
            std::filesystem::create_directories(target.parent_path());
            const auto size = static_cast<uint64_t>(ValueOrThrow<PackageFormatError>(
                ParseInteger(script.Entry(i, FileLine::FileSize))));
            ExtractBytes(setupFile, offset, size, target);
            offset += size;
        }
        // Sources are named relative to the description when it is written beside them.
        if (description) {
            // weakly_canonical accepts a description file that does not exist yet. For example,
            // with a description at out/pkg.txt and extraction into out/files, the relative path
            // is "files", so sources become "files/Clock.exe". Extracting into the description's
            // own folder gives "." and no prefix.
            const std::filesystem::path base =
                std::filesystem::weakly_canonical(PathFromUtf8(*description)).parent_path();
            const std::filesystem::path relative =
                std::filesystem::weakly_canonical(folder).lexically_relative(base);
            if (!relative.empty() && relative != ".") {
                const std::u8string generic = relative.generic_u8string();
                // The u8string's bytes are copied unchanged, so the prefix stays UTF-8 like the
                // names it joins.
                const std::string prefix = std::string(generic.begin(), generic.end()) + "/";
                for (std::string& source : sources) source = prefix + source;
                licence = prefix + licence;
            }
        }
    }
    const std::string text = DescribePackage(described, licence, sources);
    if (description) {
        WriteTextFile(PathFromUtf8(*description), text);
    } else {
        out << text;
    }
    return kExitOk;
}

// Values that load but that setup would fail on or misread later, such as a colour that
// is not a number.
std::vector<std::string> ValueProblems(const PackageScript& script) {
    // Each value is converted to its description form and back to a script line. A FormError
    // thrown by either step is recorded with its location, and the next value is checked.
    std::vector<std::string> problems;
    const auto check = [&](const std::string& where, FieldForm form, const std::string& line) {
        try {
            ToScriptLine(form, ToDescriptionValue(form, line));
        } catch (const FormError& e) {
            problems.push_back(where + ": " + e.what());
        }
    };
    for (const HeaderField& field : HeaderFields()) {
        // Licence fields are not checked by this conversion.
        if (field.Form == FieldForm::Licence) continue;
        check("header line " + std::to_string(LineNumber(field.Line)) +
                  (field.Key ? std::string(" ([") + field.Section + "] " + field.Key + ")" : ""),
              field.Form, script.Header(field.Line));
    }
    // A generic lambda, so the same loop serves both registry and shortcut field lists. Entries
    // here are numbered from 0.
    const auto checkEntries = [&](const char* kind, auto fields, size_t entries) {
        for (size_t entry = 0; entry < entries; ++entry) {
            for (const auto& field : fields) {
                check(
                    std::string(kind) + " entry " + std::to_string(entry) + " (" + field.Key + ")",
                    field.Form, std::string(script.Entry(entry, field.Line)));
            }
        }
    };
    checkEntries("registry", RegistryFields(), script.RegistryEntries());
    checkEntries("shortcut", ShortcutFields(), script.ShortcutEntries());
    // The round trip does not cover this case: DWORD data must also parse into an int32_t.
    for (size_t entry = 0; entry < script.RegistryEntries(); ++entry) {
        int32_t number = 0;
        if (FindRegistryValueType(script.Entry(entry, RegistryLine::ValueType)) ==
                RegistryValueType::Dword &&
            !TryParseInteger(script.Entry(entry, RegistryLine::ValueData), number)) {
            problems.push_back("registry entry " + std::to_string(entry) +
                               " (data): DWORD data that is not a 32-bit integer");
        }
    }
    return problems;
}

// Verify takes no options. Any value problem is reported on err with exit 1, and the summary is
// not printed. The payload size is the body size minus the script length. "signed" is added when
// data follows the trailer.
int Verify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = ParseArguments(args, {});
    const std::filesystem::path setupFile = PathFromUtf8(parsed.File);
    const SetupFileContents contents = ReadForCommand(setupFile);
    const std::vector<std::string> problems = ValueProblems(contents.Script);
    if (!problems.empty()) {
        err << "packsetup: " << PathToUtf8(setupFile)
            << " loads, but setup would fail on or misread these values:\n";
        for (const std::string& problem : problems) err << "  " << problem << "\n";
        return kExitFailed;
    }
    const PackageScript& script = contents.Script;
    out << PathToUtf8(setupFile) << ": OK: " << Thousands(contents.FileSize)
        << " bytes, package at " << Thousands(contents.Location.BodyOffset) << ", script "
        << Thousands(static_cast<uint64_t>(script.ScriptLength)) << " bytes, "
        << script.RegistryEntries() << " registry, " << script.ShortcutEntries() << " shortcut and "
        << script.FileEntries() << " file entries, payload "
        << Thousands(contents.Location.BodySize - static_cast<uint64_t>(script.ScriptLength))
        << " bytes" << (contents.PayloadDigestChecked ? ", SHA-256 matches" : ", no payload digest")
        << (contents.HasDataBehindTrailer() ? ", signed" : "") << "\n";
    return kExitOk;
}

}  // namespace

// With no arguments the usage goes to err with kExitUsage. The help forms print it to out with
// kExitOk. An unknown command throws inside the try, so it is handled like any other usage error.
// Other exceptions fall through to kExitFailed.
int RunPacksetup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? kExitUsage : kExitOk;
    }
    try {
        if (args[0] == "build") return Build(args, out);
        if (args[0] == "inspect") return Inspect(args, out);
        if (args[0] == "verify") return Verify(args, out, err);
        throw UsageError("unknown command " + args[0]);
    } catch (const UsageError& e) {
        err << "packsetup: " << e.what() << "\n" << kUsage;
        return kExitUsage;
    } catch (const std::exception& e) {
        err << "packsetup: " << e.what() << "\n";
    }
    return kExitFailed;
}
