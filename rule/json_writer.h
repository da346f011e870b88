// tickdate-rule's output for a script: the description's facts as one JSON
// object on one line.
#ifndef TICKDATE_RULE_JSON_WRITER_H
#define TICKDATE_RULE_JSON_WRITER_H

#include <cstdio>
#include <string>

#include "description.h"

namespace tickdate {

// The object, without the newline that ends the command's line.
[[nodiscard]] std::string description_json(const RuleDescription& description);

void write_description_json(const RuleDescription& description, std::FILE* out);

}  // namespace tickdate

#endif  // TICKDATE_RULE_JSON_WRITER_H
