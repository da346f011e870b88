/* The C consumer's conversions with the shared library loaded at run time:
 * libtickdate.so.2 by its SONAME, each function looked up by name. Only the
 * header's types are used at build time; nothing of the library is linked. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include <tickdate/timemodel_c.h>

/* Loads the shared library, fills these pointers by name and then calls the library through them.
   They start out null, so main must get through dlopen and the look_up calls before the first
   conversion. The conversions only print their results; a failed load, a missing function, an
   exported C++ symbol or an unexpected version ends the run with status 1. */
static void (*zone_from_tz)(tickdate_zone*, const char*);
static int (*local_time_of)(const tickdate_zone*, int32_t, tickdate_broken_down_time*);
static int32_t (*time_of_local)(const tickdate_zone*, tickdate_broken_down_time*);
static tickdate_local_lookup (*look_up_local)(const tickdate_zone*,
                                              const tickdate_broken_down_time*);
static size_t (*wall_seconds_of)(const tickdate_zone*, const int32_t*, size_t, int64_t*, int8_t*);
static const char* (*version)(void);

/* ISO C has no conversion from dlsym's object pointer to a function
 * pointer, so its bytes are copied. */
static int look_up(void* library, const char* name, void* function, size_t size) {
    void* found = dlsym(library, name);
    if (found == NULL) {
        fprintf(stderr, "no %s: %s\n", name, dlerror());
        return 0;
    }
    /* Reads `size` bytes from `found`, so a function pointer must be no larger than a void*, as
       holds on POSIX systems. */
    memcpy(function, &found, size);
    return 1;
}

static void print_conversion(const tickdate_zone* zone, int32_t value) {
    tickdate_broken_down_time local;
    tickdate_broken_down_time reading;
    if (!local_time_of(zone, value, &local)) {
        printf("%d has no local time\n", (int)value);
        return;
    }
    /* time_of_local takes a non-const record and runs among printf's arguments, whose order of
       evaluation C leaves open; given a copy, it cannot change the fields printed from `local`. */
    reading = local;
    reading.tm_isdst = 1;
    printf("%d/%d/%d %d:%02d:%02d %d\n", (int)local.tm_mon + 1, (int)local.tm_mday,
           (int)local.tm_year + 1900, (int)local.tm_hour, (int)local.tm_min, (int)local.tm_sec,
           (int)time_of_local(zone, &reading));
}

int main(void) {
    tickdate_zone built_in;
    tickdate_zone sydney;
    tickdate_broken_down_time reading = {0, 30, 1, 26, 9, 103, 0, 0, 0};
    tickdate_local_lookup lookup;
    const int32_t values[3] = {1000000000, -1, 1067148000};
    int64_t walls[3];
    int8_t classes[3];
    size_t converted;
    size_t i;
    /* With RTLD_NOW a function reference that cannot be resolved fails the load here, not a later
       call. */
    void* library = dlopen("libtickdate.so.2", RTLD_NOW | RTLD_LOCAL);

    if (library == NULL) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    /* The void* parameter hides each pointer's type, so the compiler cannot tell if a name is
       paired with the wrong variable. The first name not found ends the chain. */
    if (!look_up(library, "tickdate_zone_from_tz", &zone_from_tz, sizeof zone_from_tz) ||
        !look_up(library, "tickdate_local_time_of", &local_time_of, sizeof local_time_of) ||
        !look_up(library, "tickdate_time_of_local", &time_of_local, sizeof time_of_local) ||
        !look_up(library, "tickdate_look_up_local", &look_up_local, sizeof look_up_local) ||
        !look_up(library, "tickdate_wall_seconds_of", &wall_seconds_of, sizeof wall_seconds_of) ||
        !look_up(library, "tickdate_version", &version, sizeof version)) {
        return 1;
    }
    /* The C++ API is not in the shared library. */
    if (dlsym(library, "_ZN8tickdate9make_zoneERKNS_8ZoneRuleE") != NULL) {
        fprintf(stderr, "the shared library exports the C++ API\n");
        return 1;
    }

    zone_from_tz(&built_in, NULL);
    /* Daylight time starts in October, so 1000000000, in September 2001, is read in standard time:
       9/9/2001 11:46:40. */
    zone_from_tz(&sydney, "AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600");
    print_conversion(&built_in, 1000000000);
    print_conversion(&sydney, 1000000000);

    lookup = look_up_local(&built_in, &reading);
    if (lookup.kind == TICKDATE_LOCAL_REPEATED) {
        printf("repeated: %d then %d\n", (int)lookup.first_pass, (int)lookup.second_pass);
    }

    converted = wall_seconds_of(&built_in, values, 3, walls, classes);
    printf("batch: %d converted:", (int)converted);
    for (i = 0; i < 3; ++i) {
        if (walls[i] == TICKDATE_NO_WALL_SECONDS) {
            printf(" none");
        } else {
            printf(" %lld/%d", (long long)walls[i], (int)classes[i]);
        }
    }
    printf("\n");
    /* The dot matters: 2.1 passes, 20.1 does not. */
    if (strncmp(version(), "2.", 2) != 0) {
        fprintf(stderr, "libtickdate.so.2 says it is version %s\n", version());
        return 1;
    }
    /* Comes last, since the function pointers must not be called once the library is unloaded. */
    dlclose(library);
    return 0;
}
