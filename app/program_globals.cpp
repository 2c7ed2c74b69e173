/*
 * Holds the one definition behind the header's extern settings object.
 */
#include "app/program_globals.h"

std::optional<SettingsFile> AppSettings;
