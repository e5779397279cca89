/*
 * Gets the library ready for a run: the named folder is loaded, or the database already loaded is
 * kept, or the bundled one serves as the last resort.
 */
#include "open_database.h"

#include "bundled_examples.h"
#include "gnssant.h"
#include "phase_sets.h"
#include "report.h"

int open_database(Context &context) {
    const CommandLine &line = *context.line;
    // This has to come before either ant_Initialize call below, which is when the switch is read.
    if (line.has("no-custom")) ant_EnableCustomINI(0);

    if (line.has("db")) {
        const std::string folder = line.value("db");
        if (ant_Initialize(folder.c_str()) != ANT_OK)
            return fail(ANT_E_STATE, "no antenna database " + quoted(folder + "/antenna.ini"));
    } else {
        // The custom database switch takes effect at the next initialisation.
        if (line.has("no-custom")) ant_Initialize(nullptr);
        if (!ant_IsInitialized()) {
            const std::string folder = bundled_examples_folder();
            if (folder.empty() || ant_Initialize(folder.c_str()) != ANT_OK)
                return fail(ANT_E_STATE,
                            "no antenna database found and no bundled example database; "
                            "name a database folder with --db FOLDER");
            // Set only once the bundled database has loaded.
            context.bundledDatabase = true;
            notice("no antenna database found; using the bundled example database in " + folder);
        }
    }

    // The model comes last, when a database is loaded.
    if (line.has("model")) return select_model(line.value("model"));
    return 0;
}
