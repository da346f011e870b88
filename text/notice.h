// The notice that every command's usage or version text closes with.
#ifndef TICKDATE_TEXT_NOTICE_H
#define TICKDATE_TEXT_NOTICE_H

namespace tickdate::text {

inline constexpr char copyright_notice[] =
    "Copyright (c) 2026 the tickdate developers\n"
    "All rights reserved.\n";

}  // namespace tickdate::text

#endif  // TICKDATE_TEXT_NOTICE_H
