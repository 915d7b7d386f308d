// The words that the database layer builds its statements from.
#pragma once

#include <string>

namespace DatabaseWrapper {

const std::string kNull = "NULL";
/// What a text field of a record holds while nothing has been written to it.
const std::string kNullText = "NULL";

const std::string kOnUpdateNoAction = "ON UPDATE NO ACTION";
const std::string kOnUpdateRestrict = "ON UPDATE RESTRICT";
const std::string kOnUpdateSetNull = "ON UPDATE SET NULL";
const std::string kOnUpdateSetDefault = "ON UPDATE SET DEFAULT";
const std::string kOnUpdateCascade = "ON UPDATE CASCADE";

const std::string kOnDeleteNoAction = "ON DELETE NO ACTION";
const std::string kOnDeleteRestrict = "ON DELETE RESTRICT";
const std::string kOnDeleteSetNull = "ON DELETE SET NULL";
const std::string kOnDeleteSetDefault = "ON DELETE SET DEFAULT";
const std::string kOnDeleteCascade = "ON DELETE CASCADE";

const std::string kPrimaryKey = "PRIMARY KEY";
const std::string kForeignKey = "FOREIGN KEY";
const std::string kUnique = "UNIQUE";
const std::string kNotNull = "NOT NULL";
const std::string kDefaultValue = "DEFAULTVALUE";
const std::string kAutoIncrement = "AUTOINCREMENT";

const std::string kComma = ", ";
const std::string kBlank = " ";
const std::string kSingleQuote = "'";
const std::string kDoubleQuote = "\"";
const std::string kParameter = "?";

}  // namespace DatabaseWrapper
