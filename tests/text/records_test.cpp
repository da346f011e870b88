#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "records.h"

namespace {

using tickdate::csv_records;
using tickdate::RecordEnd;
using tickdate::RecordSyntax;
using tickdate::tsv_records;

constexpr RecordSyntax csv_zero{',', '\0', true};
constexpr RecordSyntax tsv_zero{'\t', '\0', false};

struct EndCase {
    std::string bytes;
    bool input_ends;
    RecordEnd status;
    std::size_t length;
    std::size_t next;
    bool text_after_quote;
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) {
    return out << testing::PrintToString(c.bytes) << (c.input_ends ? " (end)" : "");
}

// The first record of each text under CSV's rule.
const std::vector<EndCase> csv_end_cases = {
    {"a,b\nc", false, RecordEnd::Found, 3, 4, false},
    {"a,b\r\nc", false, RecordEnd::Found, 3, 5, false},
    {"a\rb\n", false, RecordEnd::Found, 3, 4, false},  // a CR alone is data
    {"\n", false, RecordEnd::Found, 0, 1, false},
    {"\r\n", false, RecordEnd::Found, 0, 2, false},
    {"a,b", false, RecordEnd::NeedsMore, 3, 3, false},
    {"a,b", true, RecordEnd::Found, 3, 3, false},
    {"a,b\r", true, RecordEnd::Found, 3, 4, false},  // the CR of a line end that never came
    {"", false, RecordEnd::NeedsMore, 0, 0, false},
    {"", true, RecordEnd::EndOfInput, 0, 0, false},
    {"\"a\nb\",c\nd", false, RecordEnd::Found, 7, 8, false},
    {"\"a\r\nb\"\r\nd", false, RecordEnd::Found, 6, 8, false},
    {"\"a,\"\"\n\"\"\"\n", false, RecordEnd::Found, 9, 10, false},
    {"x,\"\"\n", false, RecordEnd::Found, 4, 5, false},
    {"\"a\nb", false, RecordEnd::NeedsMore, 4, 4, false},
    {"\"a\nb", true, RecordEnd::UnterminatedQuote, 4, 4, false},
    {R"("a")", false, RecordEnd::NeedsMore, 3, 3, false},  // "" or the end: the next byte says
    {R"("a")", true, RecordEnd::Found, 3, 3, false},
    {"\"a\"\r", false, RecordEnd::NeedsMore, 4, 4, false},
    {"\"a\"\r", true, RecordEnd::Found, 3, 4, false},
    {"\"a\"b,c\n", false, RecordEnd::Found, 6, 7, true},
    {"\"a\"\rb\n", false, RecordEnd::Found, 5, 6, true},
    {"\"a\"b\"\n\"\n", false, RecordEnd::Found, 5, 6, true},  // quotes after the rest are data
    {"a\"b,c\n", false, RecordEnd::Found, 5, 6, false},       // a quote inside a field is data
    {"a\"b\nc\"\n", false, RecordEnd::Found, 3, 4, false},
    {"a,\"b\"\r\nx", false, RecordEnd::Found, 5, 7, false},
    {"a,\"b\"\n", false, RecordEnd::Found, 5, 6, false},
};

TEST(Records, CsvRecordEnds) {
    for (const EndCase& c : csv_end_cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        const tickdate::RecordSpan span =
            tickdate::find_record_end(c.bytes.data(), c.bytes.size(), 0, csv_records, c.input_ends);
        EXPECT_EQ(span.status, c.status);
        EXPECT_EQ(span.length, c.length);
        EXPECT_EQ(span.next, c.next);
        EXPECT_EQ(span.text_after_quote, c.text_after_quote);
        EXPECT_EQ(span.holds_quote, c.bytes.substr(0, span.next).find('"') != std::string::npos);
    }
}

TEST(Records, TsvAndNulRecordEnds) {
    const std::string tsv = "\"a\tb\nc\"\n";
    tickdate::RecordSpan span =
        tickdate::find_record_end(tsv.data(), tsv.size(), 0, tsv_records, false);
    EXPECT_EQ(span.status, RecordEnd::Found);
    EXPECT_EQ(span.length, 4u);  // quotes are data in TSV
    const std::string zero{"a\nb,\"c\0d\"\0e\r\n\0", 14};
    span = tickdate::find_record_end(zero.data(), zero.size(), 0, csv_zero, false);
    EXPECT_EQ(span.status, RecordEnd::Found);
    EXPECT_EQ(span.length, 9u);  // the NUL in quotes is data
    span = tickdate::find_record_end(zero.data(), zero.size(), span.next, csv_zero, false);
    EXPECT_EQ(span.status, RecordEnd::Found);
    EXPECT_EQ(span.length, 3u);  // "e\r\n": no CR is taken off
    span = tickdate::find_record_end(zero.data(), zero.size(), 0, tsv_zero, false);
    EXPECT_EQ(span.length, 6u);
}

struct FieldCase {
    std::string record;
    RecordSyntax syntax;
    std::size_t index;
    bool found;
    std::string raw;
    std::string value;
    bool flawed;
};

const std::vector<FieldCase> field_cases = {
    {"a,b,c", csv_records, 0, true, "a", "a", false},
    {"a,b,c", csv_records, 2, true, "c", "c", false},
    {"a,b,c", csv_records, 3, false, "", "", false},
    {"", csv_records, 0, true, "", "", false},
    {"", csv_records, 1, false, "", "", false},
    {"a,", csv_records, 1, true, "", "", false},
    {",,", csv_records, 2, true, "", "", false},
    {R"("a,b",c)", csv_records, 0, true, R"("a,b")", "a,b", false},
    {R"("a,b",c)", csv_records, 1, true, "c", "c", false},
    {R"(x,"say ""hi""")", csv_records, 1, true, R"("say ""hi""")", R"(say "hi")", false},
    {R"("")", csv_records, 0, true, R"("")", "", false},
    {R"("""")", csv_records, 0, true, R"("""")", R"(")", false},
    {"\"a\nb\"", csv_records, 0, true, "\"a\nb\"", "a\nb", false},
    {R"(a"b,c)", csv_records, 0, true, R"(a"b)", R"(a"b)", false},
    {R"("ab"c"d,e)", csv_records, 0, true, R"("ab"c"d)", R"(abc"d)", true},
    {R"("ab"c"d,e)", csv_records, 1, true, "e", "e", false},
    {R"("ab)", csv_records, 0, true, R"("ab)", "ab", true},
    {"\"a,b\"\tc", tsv_records, 0, true, R"("a,b")", R"("a,b")", false},
    {"\"a\tb\"", tsv_records, 1, true, R"(b")", R"(b")", false},
};

TEST(Records, FieldsAndValues) {
    for (const FieldCase& c : field_cases) {
        SCOPED_TRACE(testing::PrintToString(c.record) + " field " + std::to_string(c.index));
        const tickdate::FieldSearch search =
            tickdate::find_field(c.record.data(), c.record.size(), c.index, c.syntax);
        ASSERT_EQ(search.found, c.found);
        if (!c.found) {
            continue;
        }
        EXPECT_EQ(c.record.substr(search.field.start, search.field.length), c.raw);
        EXPECT_EQ(search.field.flawed, c.flawed);
        std::vector<char> scratch(search.field.length + 1);
        const tickdate::FieldText value =
            tickdate::field_value(c.record.data(), search.field, scratch.data());
        EXPECT_EQ(std::string(value.data, value.length), c.value);
    }
}

TEST(Records, WrittenFields) {
    const struct {
        std::string text;
        RecordSyntax syntax;
        std::string written;
    } cases[] = {
        {"9/8/2001 21:46:40", csv_records, "9/8/2001 21:46:40"},
        {"", csv_records, ""},
        {"a,b", csv_records, R"("a,b")"},
        {R"(say "hi")", csv_records, R"("say ""hi""")"},
        {"a\rb", csv_records, "\"a\rb\""},
        {"a\nb", csv_records, "\"a\nb\""},
        {std::string{"a\0b", 3}, csv_zero, std::string{"\"a\0b\"", 5}},
        {R"(a,"b")", tsv_records, R"(a,"b")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::vector<char> out(2 * c.text.size() + 2);
        const std::size_t length =
            tickdate::write_field(out.data(), c.text.data(), c.text.size(), c.syntax);
        ASSERT_NE(length, tickdate::unwritable_field);
        EXPECT_EQ(std::string(out.data(), length), c.written);
    }
    char out[8];
    EXPECT_EQ(tickdate::write_field(out, "a\tb", 3, tsv_records), tickdate::unwritable_field);
    EXPECT_EQ(tickdate::write_field(out, "a\nb", 3, tsv_records), tickdate::unwritable_field);
}

// --- Generated files --------------------------------------------------------

using Records = std::vector<std::vector<std::string>>;

struct Generated {
    Records records;
    std::string bytes;
};

// Records of random fields written by their own rule, each field in quotes
// when it must be and often when it need not be, CR LF or LF at random.
Generated generate(std::mt19937& random, const RecordSyntax& syntax, int record_count,
                   int quoted_percent) {
    const std::string alphabet =
        syntax.quoting ? std::string{"ab1,\"\n\r \t"} : std::string{R"(ab1," )"};
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> field_count(1, 6);
    std::uniform_int_distribution<int> field_length(0, 6);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    Generated generated;
    for (int r = 0; r < record_count; ++r) {
        std::vector<std::string> record;
        const std::size_t record_start = generated.bytes.size();
        const int fields = field_count(random);
        for (int f = 0; f < fields; ++f) {
            std::string value;
            const int length = field_length(random);
            for (int i = 0; i < length; ++i) {
                value += alphabet[letter(random)];
            }
            if (syntax.quoting && syntax.terminator == '\0' && percent(random) < 10) {
                value += '\0';
            }
            record.push_back(value);
            const bool must =
                syntax.quoting && (value.find_first_of(",\"\r\n") != std::string::npos ||
                                   value.find('\0') != std::string::npos);
            const bool quoted = syntax.quoting && (must || percent(random) < quoted_percent);
            if (f > 0) {
                generated.bytes += syntax.separator;
            }
            if (!quoted) {
                generated.bytes += value;
                continue;
            }
            generated.bytes += '"';
            for (char c : value) {
                generated.bytes += c == '"' ? std::string{R"("")"} : std::string{c};
            }
            generated.bytes += '"';
        }
        generated.records.push_back(record);
        // The last record may go without its terminator, unless it is empty:
        // no record starts at the end of the input.
        const bool last = r + 1 == record_count;
        if (last && generated.bytes.size() > record_start && percent(random) < 50) {
            break;  // the last record without its terminator
        }
        if (syntax.terminator == '\n' && percent(random) < 40) {
            generated.bytes += '\r';
        }
        generated.bytes += syntax.terminator;
    }
    return generated;
}

// Every record and every field of `bytes` read with the functions under
// test, the record starts into `starts`.
Records read_all(const std::string& bytes, const RecordSyntax& syntax,
                 std::vector<std::size_t>& starts) {
    Records records;
    std::size_t at = 0;
    std::vector<char> scratch(bytes.size() + 1);
    while (true) {
        const tickdate::RecordSpan span =
            tickdate::find_record_end(bytes.data(), bytes.size(), at, syntax, true);
        if (span.status == RecordEnd::EndOfInput) {
            break;
        }
        EXPECT_EQ(span.status, RecordEnd::Found);
        EXPECT_FALSE(span.text_after_quote);
        // Cut short, the bytes are too few, unless the record ends with
        // them.
        if (span.next < bytes.size()) {
            const tickdate::RecordSpan part =
                tickdate::find_record_end(bytes.data(), span.next - 1, at, syntax, false);
            EXPECT_EQ(part.status, RecordEnd::NeedsMore);
        }
        starts.push_back(at);
        const char* record = bytes.data() + at;
        std::vector<std::string> fields;
        for (std::size_t index = 0;; ++index) {
            const tickdate::FieldSearch search =
                tickdate::find_field(record, span.length, index, syntax);
            if (!search.found) {
                break;
            }
            EXPECT_FALSE(search.field.flawed);
            const tickdate::FieldText value =
                tickdate::field_value(record, search.field, scratch.data());
            fields.emplace_back(value.data, value.length);
        }
        records.push_back(fields);
        at = span.next;
    }
    starts.push_back(bytes.size());
    return records;
}

struct GeneratedCase {
    const char* name;
    RecordSyntax syntax;
    int quoted_percent;
};

const GeneratedCase generated_cases[] = {
    {"csv", csv_records, 30}, {"csv all quoted", csv_records, 100},
    {"csv -z", csv_zero, 30}, {"tsv", tsv_records, 0},
    {"tsv -z", tsv_zero, 0},
};

// The records read back are those written, field by field.
TEST(Records, GeneratedFilesReadBackAsWritten) {
    std::mt19937 random(20270102);
    for (const GeneratedCase& c : generated_cases) {
        SCOPED_TRACE(c.name);
        for (int file = 0; file < 300; ++file) {
            const Generated generated = generate(random, c.syntax, 1 + file % 40, c.quoted_percent);
            std::vector<std::size_t> starts;
            const Records read = read_all(generated.bytes, c.syntax, starts);
            ASSERT_EQ(read, generated.records) << testing::PrintToString(generated.bytes);
        }
    }
}

#ifdef TICKDATE_PYTHON
// The fields of every record as hexadecimal bytes, one record a line.
std::string hex_dump(const Records& records) {
    std::string dump;
    for (const std::vector<std::string>& record : records) {
        for (std::size_t f = 0; f < record.size(); ++f) {
            dump += f > 0 ? " " : "";
            dump += "=";
            for (const char c : record[f]) {
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
                dump += pair;
            }
        }
        dump += "\n";
    }
    return dump;
}

// Python's csv module, strict=False, reads generated CSV files (LF and
// CR LF records) as the functions under test do. It reads an empty line
// as no field where the records here have one empty field, so that case
// is written back as one.
TEST(Records, GeneratedCsvReadAsPythonReadsIt) {
    constexpr const char* script = R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="latin-1") as f:
    for record in csv.reader(f, strict=False):
        print(" ".join("=" + field.encode("latin-1").hex() for field in (record or [""])))
)";
    std::mt19937 random(20270108);
    std::string bytes;
    Records expected;
    for (int file = 0; file < 200; ++file) {
        Generated generated = generate(random, csv_records, 20, file % 2 == 0 ? 30 : 100);
        if (!bytes.empty() && bytes.back() != '\n') {
            bytes += '\n';
        }
        bytes += generated.bytes;
        expected.insert(expected.end(), generated.records.begin(), generated.records.end());
    }
    std::vector<std::size_t> starts;
    const Records read = read_all(bytes, csv_records, starts);
    ASSERT_EQ(read, expected);
    const std::string path =
        testing::TempDir() + "records_test_" + std::to_string(random()) + ".csv";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
    const std::string command = std::string{TICKDATE_PYTHON} + " -c '" + script + "' " + path;
    std::FILE* python = popen(command.c_str(), "r");
    ASSERT_NE(python, nullptr);
    std::string dump;
    char chunk[4096];
    for (std::size_t got = 0; (got = std::fread(chunk, 1, sizeof chunk, python)) > 0;) {
        dump.append(chunk, got);
    }
    EXPECT_EQ(pclose(python), 0);
    std::remove(path.c_str());
    EXPECT_EQ(dump, hex_dump(read));
}
#endif

// At every offset of generated files, a record start found without the
// bytes before it is one that a pass from the file's start finds.
TEST(Records, BoundaryFromAnyOffsetIsARecordStart) {
    std::mt19937 random(20270103);
    for (const GeneratedCase& c : generated_cases) {
        SCOPED_TRACE(c.name);
        std::size_t offsets = 0;
        std::size_t ambiguous = 0;
        std::size_t farthest = 0;
        for (int file = 0; file < 60; ++file) {
            const Generated generated = generate(random, c.syntax, 60, c.quoted_percent);
            const std::string& bytes = generated.bytes;
            std::vector<std::size_t> starts;
            read_all(bytes, c.syntax, starts);
            const std::set<std::size_t> start_set(starts.begin(), starts.end());
            for (std::size_t offset = 0; offset <= bytes.size(); ++offset) {
                const tickdate::Boundary boundary = tickdate::find_record_boundary(
                    bytes.data(), bytes.size(), offset, 256, c.syntax);
                ++offsets;
                if (boundary.status == tickdate::BoundaryStatus::Ambiguous) {
                    ++ambiguous;
                    continue;
                }
                ASSERT_GE(boundary.position, offset);
                ASSERT_TRUE(start_set.count(boundary.position) == 1)
                    << "offset " << offset << " gave " << boundary.position << " in "
                    << testing::PrintToString(bytes);
                farthest = std::max(farthest, boundary.position - offset);
            }
        }
        // Ambiguity is for files whose quoted text is itself CSV; these
        // generated fields hold separators, quotes and line ends at random,
        // and the readings meet well within a window shorter than a file.
        EXPECT_EQ(ambiguous, 0u) << " of " << offsets;
        std::cout << c.name << ": " << offsets << " offsets, the farthest record start " << farthest
                  << " bytes on\n";
    }
}

// Bytes inside a quoted field whose text is CSV keep the readings apart:
// nothing there tells a quoted field from an unquoted one, so no cut is
// made within the window; the end of the input is a record start all the
// same.
TEST(Records, QuotedCsvIsAmbiguous) {
    std::string bytes = R"(")";
    for (int i = 0; i < 100; ++i) {
        bytes += "a,b\n";
    }
    bytes += "\"\n";
    const tickdate::Boundary bounded =
        tickdate::find_record_boundary(bytes.data(), bytes.size(), 10, 16, csv_records);
    EXPECT_EQ(bounded.status, tickdate::BoundaryStatus::Ambiguous);
    EXPECT_EQ(bounded.position, 26u);
    const tickdate::Boundary whole =
        tickdate::find_record_boundary(bytes.data(), bytes.size(), 10, 1 << 20, csv_records);
    EXPECT_EQ(whole.status, tickdate::BoundaryStatus::Found);
    EXPECT_EQ(whole.position, bytes.size());
}

}  // namespace
