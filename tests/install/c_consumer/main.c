/* The installed library from C: the same conversions as the C++ consumer,
 * through the C interface, and then a batch of three values. */
#include <stdio.h>
#include <string.h>

#include <tickdate/timemodel_c.h>
#include <tickdate/version.h>

/* Runs the installed C interface end to end and prints the results. Two zones are set up first,
   since the conversions read them; then one value is converted under both, a repeated reading is
   looked up and a batch is converted. The exit status depends only on the version check at the
   end. */
static void print_conversion(const tickdate_zone* zone, int32_t value) {
    tickdate_broken_down_time local;
    tickdate_broken_down_time reading;
    if (!tickdate_local_time_of(zone, value, &local)) {
        printf("%d has no local time\n", (int)value);
        return;
    }
    reading = local;
    reading.tm_isdst = 1;
    printf("%d/%d/%d %d:%02d:%02d %d\n", (int)local.tm_mon + 1, (int)local.tm_mday,
           (int)local.tm_year + 1900, (int)local.tm_hour, (int)local.tm_min, (int)local.tm_sec,
           (int)tickdate_time_of_local(zone, &reading));
}

int main(void) {
    tickdate_zone built_in; /* the built-in rule */
    tickdate_zone sydney;   /* Australia/Sydney since 2008 */
    /* Months count from 0 and years from 1900, so this is 1:30:00 on 26 October 2003, whose two
       passes are 1067146200 and 1067149800. */
    tickdate_broken_down_time reading = {0, 30, 1, 26, 9, 103, 0, 0, 0};
    tickdate_local_lookup lookup;
    const int32_t values[3] = {1000000000, -1, 1067148000};
    int64_t walls[3];
    int8_t classes[3];
    size_t converted;
    size_t i;

    tickdate_zone_from_tz(&built_in, NULL);
    tickdate_zone_from_tz(&sydney, "AES-10ADT,10,1,0,7200,4,1,0,10800,3600");
    print_conversion(&built_in, 1000000000);
    print_conversion(&sydney, 1000000000);

    lookup = tickdate_look_up_local(&built_in, &reading);
    if (lookup.kind == TICKDATE_LOCAL_REPEATED) {
        printf("repeated: %d then %d\n", (int)lookup.first_pass, (int)lookup.second_pass);
    }

    converted = tickdate_wall_seconds_of(&built_in, values, 3, walls, classes);
    printf("batch: %d converted:", (int)converted);
    for (i = 0; i < 3; ++i) {
        /* The sentinel is tested first, so a value without a local time, such as -1, prints no
           class. */
        if (walls[i] == TICKDATE_NO_WALL_SECONDS) {
            printf(" none");
        } else {
            printf(" %lld/%d", (long long)walls[i], (int)classes[i]);
        }
    }
    printf("\n");
    /* Catches headers of one version used with a library of another. */
    if (strcmp(tickdate_version(), TICKDATE_VERSION_STRING) != 0) {
        printf("library %s, headers %s\n", tickdate_version(), TICKDATE_VERSION_STRING);
        return 1;
    }
    return 0;
}
