// Replacing a file so that a crash, a full disk or a kill at any moment leaves
// either the old file or the new one, whole.
#pragma once

#include <string>

#include "model/outcome.h"

namespace trudgemere {

// Writes a new temporary file beside `path` (created exclusively), syncs it,
// gives it the old file's permissions, renames it over `path` and syncs the
// folder. A symbolic link at `path` is itself replaced; its target is never
// written. On failure the temporary file is removed, the old file is untouched
// and the reason is given.
Outcome replaceFile(const std::string& path, const std::string& bytes);

}  // namespace trudgemere
