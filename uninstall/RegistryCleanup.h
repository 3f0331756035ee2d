// Which registry keys the uninstaller may remove once it has left them empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A key is removed when empty only inside a program's own branch "Software\<Company>\..."
// below HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE ("Software\Wow6432Node\<Company>\..." alike),
// up to and including "<Company>". Keys shared by every program ("Software" itself, its
// "Microsoft", "Classes", "Policies", "Clients", "Wow6432Node" branches with "...\Run" and the
// uninstall list in them) and keys under the other roots always stay, even when empty.
//
// The keys, from keyPath itself upwards, that may be removed when empty, as paths below the
// root; the walk stops at the first key that still holds something.
std::vector<std::u16string> KeysRemovableWhenEmpty(std::string_view rootKey,
                                                   std::u16string_view keyPath);
