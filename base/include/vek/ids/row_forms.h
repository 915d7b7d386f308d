#pragma once

// Every id is written once, in one of the lists (*.def) of this folder. The enumerations, the name tables and the
// message catalog are all made from these lists. An id has up to three spellings:
//
//     label  ERR_PLUGIN_BUSY  its enumerator, and its element in a language file
//     name   "PLUGIN_BUSY"    what the name tables answer; stored records hold it
//     text   "Plugin busy."   what an operator reads
//
// Ids, labels and names are kept outside the program, so they never change, not even to mend their spelling. A list
// is in ascending order of id.
//
// To read a list, define these two macros, include the list and undefine them again:
//
//     VEK_ENUMERATOR(id, enumerator, name)  for each row that is a member of the family's enumeration
//     VEK_CATALOG_ROW(id, label, text)      for each row of the message catalog; the label is a string

#include <string_view>

namespace VEK {

/// A label without its first word: "ERR_PLUGIN_BUSY" gives "PLUGIN_BUSY".
constexpr std::string_view WithoutPrefix(std::string_view label) { return label.substr(label.find('_') + 1); }

}  // namespace VEK

/// The usual row: the name is the label without its first word.
#define VEK_LABEL(id, label, text) VEK_NAMED(id, label, ::VEK::WithoutPrefix(#label), text)

/// The name is the whole label.
#define VEK_WHOLE(id, label, text) VEK_NAMED(id, label, #label, text)

/// The name is spelt differently from the label.
#define VEK_NAMED(id, label, name, text) VEK_NAME(id, label, name) VEK_TEXT(id, label, text)

/// An enumerator and its name, without a row in the catalog.
#define VEK_NAME(id, enumerator, name) VEK_ENUMERATOR(id, enumerator, name)

/// A row in the catalog, without an enumerator or a name.
#define VEK_TEXT(id, label, text) VEK_CATALOG_ROW(id, #label, text)
