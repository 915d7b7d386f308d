// raid-host: a small host that loads the plug-in and lets a user send it each of its requests.

#include <unistd.h>

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "commands.h"
#include "vek/trace.h"

namespace host {
namespace {

constexpr char kProgram[] = "raid-host";
constexpr char kTraceFolder[] = "/var/log/raid/logs";

constexpr char kNotes[] = R"(
An OBJECT, DISK or ARRAY is an ID or a name from the topology. In the names of
properties, values and operations, case and punctuation do not matter.

The simulated machine lasts for one run; VMKMGMT_MACHINE=FILE chooses another.)";

struct Usage : CLI::Formatter {
    std::string make_usage(const CLI::App*, std::string name) const override
    {
        return "Usage: " + name + " [--plugin PATH] [--trace[=FOLDER]] [COMMAND ...]\n";
    }

    /// Without the default value, which CLI11 would put in braces.
    std::string make_option_name(const CLI::Option* option, bool) const override { return option->get_name(); }
};

struct Options {
    std::string plugin = DefaultPluginPath();
    std::string trace_folder;
    Words command;
};

void StartTracing(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!std::filesystem::is_directory(folder, ignored) || access(folder.c_str(), W_OK) != 0) {
        throw Error("cannot write traces to " + folder + "; name another folder with --trace=FOLDER");
    }
    VEKTrace::initLogFilesIn(folder, true);
}

void Run(const Options& options)
{
    if (!options.trace_folder.empty()) StartTracing(options.trace_folder);

    Plugin plugin(options.plugin);
    if (options.command == Words{"-"}) {
        RunScript(plugin, std::cin, std::cout);
    } else {
        RunCommand(plugin, options.command.empty() ? Words{"topology"} : options.command, std::cout);
    }
    if (!std::cout.flush()) throw Error("cannot write to standard output");
}

int Main(int argc, char** argv)
{
    Options options;
    CLI::App app("Shows and changes the RAID controllers of this machine.", kProgram);
    app.add_option("--plugin", options.plugin, "Load this plug-in")->type_name("PATH");
    app.add_flag(std::string("--trace{") + kTraceFolder + "}", options.trace_folder)
        ->option_text("[=FOLDER]")
        ->description(std::string("Write trace files, by default to ") + kTraceFolder);
    app.prefix_command()->formatter(std::make_shared<Usage>());
    app.footer(CommandHelp() + kNotes);
    CLI11_PARSE(app, argc, argv);

    options.command = app.remaining();
    Run(options);
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace host

int main(int argc, char** argv)
{
    try {
        return host::Main(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << host::kProgram << ": " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
