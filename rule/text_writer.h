// tickdate-rule's output for a person: the description on several lines,
// and the warnings as "tickdate-rule: warning: ..." lines.
#ifndef TICKDATE_RULE_TEXT_WRITER_H
#define TICKDATE_RULE_TEXT_WRITER_H

#include <cstdio>

#include "description.h"

namespace tickdate {

void write_description_text(const RuleDescription& description, std::FILE* out);

// One line for each warning, with the spelling probably meant.
void write_warnings(const RuleDescription& description, std::FILE* err);

}  // namespace tickdate

#endif  // TICKDATE_RULE_TEXT_WRITER_H
