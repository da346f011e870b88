# Read by cpack for each generator. Archives and packages take every time
# stamp from SOURCE_DATE_EPOCH; when the caller gives none, it is the date of
# the newest entry of packaging/changelog, as Debian's own tools take it, so
# that two builds of one tree give the same bytes, from a clone or from an
# exported tree without version control alike.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(changelog "${CPACK_TICKDATE_SOURCE_DIR}/packaging/changelog")
    file(STRINGS "${changelog}" trailers REGEX "^ -- ")
    list(GET trailers 0 newest)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT newest MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "${changelog}: the newest entry has no date in the changelog's form: ${newest}")
    endif()
    set(day ${CMAKE_MATCH_1})
    list(FIND months ${CMAKE_MATCH_2} month)
    set(year ${CMAKE_MATCH_3})
    math(EXPR zone_seconds "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    math(EXPR clock "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
    if(month LESS 0)
        message(FATAL_ERROR "${changelog}: no month ${CMAKE_MATCH_2} in the newest entry's date")
    endif()
    # Days since 1970-01-01 in the proleptic Gregorian calendar, the year
    # counted from March so that a leap day ends it.
    math(EXPR month "${month} + 1")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR days "${era} * 146097 + ${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year} - 719468")
    math(EXPR epoch "${days} * 86400 + ${clock} - (${zone_seconds})")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
