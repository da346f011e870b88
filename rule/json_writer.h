// tickdate-rule's output for a script: the description's facts as one JSON
// object on one line.
#ifndef TICKDATE_RULE_JSON_WRITER_H
#define TICKDATE_RULE_JSON_WRITER_H

#include <cstdio>

#include "description.h"

namespace tickdate {

void write_description_json(const RuleDescription& description, std::FILE* out);

}  // namespace tickdate

#endif  // TICKDATE_RULE_JSON_WRITER_H
