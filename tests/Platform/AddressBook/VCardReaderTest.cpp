/*
 * Feeds vCard text to the reader and checks the persons and problems that come back, from a
 * complete phone export down to broken cards, foreign charsets and files that cannot be opened.
 * One export text serves several tests, and a hand-written list of persons states what it must
 * yield. The reader assigns record ids itself, so tests compare ids with each other or copy them
 * over, never with fixed numbers. The in-memory address book is checked alongside, as it must hand
 * back the same persons and hide them once access is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Platform/AddressBook/InMemoryAddressBook.h"
#include "Platform/AddressBook/VCardReader.h"

namespace quenta {
namespace {

namespace L = AddressBookLabels;
namespace K = AddressBookKeys;

// Lines joined with CRLF, as phones write them.
std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const auto line : lines) {
        text += line;
        // The last line gets its ending too, so results can be joined with a plain + and the next
        // card starts on a new line.
        text += "\r\n";
    }
    return text;
}

// What a phone exported: a 2.1 card with quoted-printable Chinese names, a soft break and a
// folded photo; a 3.0 card with folded and escaped text, an address and labelled numbers; a 4.0
// card with numbers as URIs and a photo as data URI.
const std::string kPhoneExport = crlf({
    "BEGIN:VCARD",
    "VERSION:2.1",
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0;=E4=B8=89;;;",
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0=E4=B8=89",
    "TEL;CELL:139-0000-0010",
    "TEL;WORK:010-12345678",
    "TEL;HOME;FAX:010-87654321",
    "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E6=9F=90=E5=85=AC=E5=8F=B8;=",
    "=E9=94=80=E5=94=AE",
    "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQ",
    " SkZJRg==",
    "",
    "END:VCARD",
    "BEGIN:VCARD",
    "VERSION:3.0",
    "N:Smith;Anna;Marie;Dr.;",
    "FN:Dr. Anna Marie Smith",
    "ORG:Example Ltd;Research",
    "TITLE:Chief Sci",
    " entist",
    "BDAY:1985-04-12",
    "NOTE:Met at the fair\\, 2024\\nsecond line",
    "item1.ADR;TYPE=WORK:;;12 High Street;Springfield;IL;62701;USA",
    "TEL;TYPE=CELL,VOICE:+8613900000011",
    "TEL;TYPE=IPHONE:13900000012",
    "TEL;TYPE=MAIN:010-5555",
    "TEL;TYPE=PAGER:12345",
    "EMAIL;TYPE=INTERNET,WORK:anna@example.com",
    "URL:https://example.com/anna",
    "REV:2024-03-01T08:30:00Z",
    "UID:urn:uuid:anna-1",
    "END:VCARD",
    "BEGIN:VCARD",
    "VERSION:4.0",
    "FN:Li Lei",
    "N:Li;Lei;;;",
    "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:13900000013",
    "PHOTO:data:image/png;base64,iVBORw0KGgo=",
    "REV:20240301T083000+0800",
    "UID:li-lei",
    "END:VCARD",
});

// The same persons as a test would put them in the in-memory book (record ids aside).
std::vector<AddressBookPerson> expectedPersons() {
    AddressBookPerson zhang;
    zhang.compositeName = "张三";
    // The quoted-printable bytes E5 BC A0 are this one character in UTF-8.
    zhang.lastName = "张";
    zhang.firstName = "三";
    zhang.organization = "某公司";
    // In the export this value follows a "=" at the end of the ORG line, a soft break: the "="
    // goes and the next line continues the value.
    zhang.department = "销售";
    // HOME and FAX together select one label, the home fax. The hyphens stay in the number.
    zhang.phones = {{L::kMobile, "139-0000-0010", {}}, {L::kWork, "010-12345678", {}}, {L::kHomeFax, "010-87654321", {}}};
    // The base64 text is spread over two lines; with the folding space removed it is
    // "/9j/4AAQSkZJRg==", 16 characters with two of padding, which makes these 10 bytes.
    zhang.image = Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46};

    AddressBookPerson anna;
    anna.compositeName = "Dr. Anna Marie Smith";
    anna.lastName = "Smith";
    anna.firstName = "Anna";
    anna.middleName = "Marie";
    anna.prefix = "Dr.";
    anna.organization = "Example Ltd";
    anna.department = "Research";
    // Unfolding removes the line break and the one space after it, so "Chief Sci" and "entist"
    // join without a gap.
    anna.jobTitle = "Chief Scientist";
    // Milliseconds since 1970 at midnight UTC: 5580 days of 86400000 ms.
    anna.birthday = 482112000000;
    // The escaped comma and the escaped "n" of the card become a comma and a line break.
    anna.note = "Met at the fair, 2024\nsecond line";
    // The first two parts of ADR, post office box and extended address, are empty in the card, so
    // the street is the third. Its "item1" group has no label line, and the label comes from the
    // type.
    anna.addresses = {{L::kWork, "", {{K::kStreet, "12 High Street"}, {K::kCity, "Springfield"}, {K::kState, "IL"},
                                      {K::kZIP, "62701"}, {K::kCountry, "USA"}}}};
    anna.phones = {{L::kMobile, "+8613900000011", {}}, {L::kIPhone, "13900000012", {}}, {L::kMain, "010-5555", {}},
                   {L::kPager, "12345", {}}};
    anna.emails = {{L::kWork, "anna@example.com", {}}};
    // The URL line carries no type, which leaves the label unset instead of giving it a default.
    anna.urls = {{std::nullopt, "https://example.com/anna", {}}};
    anna.modificationDate = 1709281800000;

    AddressBookPerson li;
    li.compositeName = "Li Lei";
    li.lastName = "Li";
    li.firstName = "Lei";
    // The quoted type list "cell,voice" counts as two types, and the "tel:" of the URI is not part
    // of the number.
    li.phones = {{L::kMobile, "13900000013", {}}};
    // These are the eight bytes that open every PNG file; the data URI's media type and "base64,"
    // are stripped before decoding.
    li.image = Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    li.modificationDate = 1709253000000;  // 08:30 at +08:00
    return {zhang, anna, li};
}

TEST(VCardReaderTest, APhonesExportReadsAsTheSamePersonsAsTheInMemoryFixture) {
    const auto result = VCardReader::read(kPhoneExport);

    EXPECT_TRUE(result.problems.empty());
    auto expected = expectedPersons();
    ASSERT_EQ(result.persons.size(), expected.size());
    InMemoryAddressBook book;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(result.persons[i].recordId, 0);
        // The id is the reader's own choice, so it is copied over to let the next line compare all
        // the other fields in one go.
        expected[i].recordId = result.persons[i].recordId;
        EXPECT_EQ(result.persons[i], expected[i]) << expected[i].compositeName;
        book.addPerson(expected[i]);
    }
    // Also shows that the book keeps both the order of adding and the ids it was given.
    EXPECT_EQ(book.copyArrayOfAllPeople(), result.persons);
}

TEST(VCardReaderTest, RecordIdsComeFromTheUidOrTheNamesAndStayTheSameAcrossReads) {
    const auto first = VCardReader::read(kPhoneExport).persons;
    const auto again = VCardReader::read(kPhoneExport).persons;
    // Anna alone, her card changed but her UID kept.
    std::string changed = kPhoneExport.substr(kPhoneExport.find("BEGIN:VCARD", 10));
    // The search above began at 10, past the first card's opening at 0, and so found Anna's card.
    // Here 11 is the 9 characters of "END:VCARD" plus CRLF.
    changed = changed.substr(0, changed.find("END:VCARD") + 11);
    // 20 is the length of the line being replaced; the new text is just as long.
    changed.replace(changed.find("TEL;TYPE=PAGER:12345"), 20, "TEL;TYPE=PAGER:54321");
    const auto alone = VCardReader::read(changed).persons;

    ASSERT_EQ(first.size(), 3u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].recordId, again[i].recordId);
    EXPECT_NE(first[0].recordId, first[1].recordId);
    EXPECT_NE(first[1].recordId, first[2].recordId);
    ASSERT_EQ(alone.size(), 1u);
    // Anna was second of three and is now alone with another pager number, so the id depends on
    // neither her place in the file nor her other properties.
    EXPECT_EQ(alone[0].recordId, first[1].recordId);
}

TEST(VCardReaderTest, PersonsWithTheSameNameAndNoUidGetDistinctIds) {
    const std::string card = crlf({"BEGIN:VCARD", "VERSION:3.0", "FN:Wang", "TEL:13900000020", "END:VCARD"});
    // The two cards are identical byte for byte, so an id made from the name alone would be the
    // same for both.
    const auto persons = VCardReader::read(card + card).persons;

    ASSERT_EQ(persons.size(), 2u);
    EXPECT_NE(persons[0].recordId, persons[1].recordId);
}

TEST(VCardReaderTest, ABrokenFileReadsTheGoodPersonsAndReportsTheRest) {
    const std::string good = crlf({"BEGIN:VCARD", "VERSION:3.0", "FN:Good", "TEL:13900000030", "END:VCARD"});
    // Over 10 MiB on one line, which exceeds the longest line the reader takes.
    const std::string hugeLine = "NOTE:" + std::string(10 * 1024 * 1024, 'x');
    const std::string text = good +                                                              // lines 1-5
                             crlf({"BEGIN:VCARD", "VERSION:3.0", "FN:Huge", hugeLine, "END:VCARD"}) +  // 6-10
                             crlf({"BEGIN:VCARD", "FN:Bad \xC3\x28 text", "END:VCARD"}) +           // 11-13
                             crlf({"BEGIN:VCARD", "FN:Unended"}) +                                   // 14-15
                             good +                                                                 // 16-20
                             crlf({"BEGIN:VCARD", "FN:Cut off", "a line without a colon"});          // 21-23

    const auto result = VCardReader::read(text);

    // A property that cannot be read is left out; its person is kept.
    ASSERT_EQ(result.persons.size(), 4u);
    EXPECT_EQ(result.persons[0].compositeName, "Good");
    EXPECT_EQ(result.persons[1].compositeName, "Huge");
    EXPECT_FALSE(result.persons[1].note);
    // C3 must be followed by a continuation byte and 28 is "(", so the name is not valid UTF-8.
    // The property is dropped and the person stays, with an empty name.
    EXPECT_EQ(result.persons[2].compositeName, "");
    EXPECT_EQ(result.persons[3].compositeName, "Good");
    ASSERT_EQ(result.problems.size(), 5u);
    EXPECT_EQ(result.problems[0].lineNumber, 9u);
    EXPECT_NE(result.problems[0].reason.find("longer than"), std::string::npos);
    EXPECT_EQ(result.problems[1].lineNumber, 12u);
    EXPECT_NE(result.problems[1].reason.find("UTF-8"), std::string::npos);
    EXPECT_EQ(result.problems[2].lineNumber, 14u);
    EXPECT_EQ(result.problems[3].lineNumber, 23u);
    EXPECT_NE(result.problems[3].reason.find("not a property line"), std::string::npos);
    EXPECT_EQ(result.problems[4].lineNumber, 21u);
    EXPECT_NE(result.problems[4].reason.find("end of the file"), std::string::npos);

    // Lines between two cards are left out with their numbers; blank ones say nothing.
    const auto between = VCardReader::read(good + crlf({"", "a stray line", "X-STRAY:1"}) + good);
    EXPECT_EQ(between.persons.size(), 2u);
    EXPECT_EQ(between.problems, (std::vector<VCardReader::Problem>{{7, "outside any vCard; left out"},
                                                                   {8, "outside any vCard; left out"}}));
}

TEST(VCardReaderTest, CardsOfTheShapesPhonesExportReadAsTheirPerson) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::function<void(const AddressBookPerson&)> check;
        // Defaults to 0, so only cases that expect a problem need to give a count.
        size_t problems = 0;
    };
    // The bytes are in the charset each line names, not in UTF-8: D5 C5 is 张 in GBK and GB2312, B1
    // 69 is 張 in Big5, and E9 is é in Latin-1. In the note, the space before the soft break
    // belongs to the text and separates the two words.
    const Case cases[] = {
        {"GBK name", {"N;CHARSET=GBK:\xD5\xC5;\xC8\xFD;;;", "TEL;CELL:13900000040"},
         [](const AddressBookPerson& p) {
             // With no FN line the full name is put together from N, given name first and a space
             // between, hence the reversed order.
             EXPECT_EQ(p.compositeName, "三 张");
             EXPECT_EQ(p.lastName, "张");
             EXPECT_EQ(p.phones.at(0).text, "13900000040");
         }},
        {"GB2312 quoted-printable name", {"FN;CHARSET=GB2312;ENCODING=QUOTED-PRINTABLE:=D5=C5=C8=FD"},
         [](const AddressBookPerson& p) { EXPECT_EQ(p.compositeName, "张三"); }},
        {"Big5 name", {"FN;CHARSET=Big5:\xB1\x69"}, [](const AddressBookPerson& p) { EXPECT_EQ(p.compositeName, "張"); }},
        {"Latin-1 quoted-printable note", {"FN:Ana", "NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Caf=E9 =", "cr=E8me"},
         [](const AddressBookPerson& p) { EXPECT_EQ(p.note, "Café crème"); }},
        {"5 MB photo", {"FN:Photo", "PHOTO;ENCODING=b;TYPE=JPEG:" + std::string(5 * 1024 * 1024, 'A'), "TEL;CELL:13900000041"},
         [](const AddressBookPerson& p) {
             EXPECT_EQ(p.compositeName, "Photo");
             // The oversized photo costs one problem and nothing else; the number on the line
             // after it is still read.
             EXPECT_FALSE(p.image);
             EXPECT_EQ(p.phones.size(), 1u);
         },
         1},
        {"grouped label", {"FN:Lab", "item1.TEL:13900000042", "item2.TEL;TYPE=CELL:13900000043", "item2.X-ABLabel:Office",
                           "item1.EMAIL:a@example.com"},
         [](const AddressBookPerson& p) {
             EXPECT_EQ(p.phones.at(0).label, std::nullopt);
             // The group's own label wins over the CELL type even though it comes later in the
             // card. The item1 entries have no label in their group and no type, so theirs stay
             // unset.
             EXPECT_EQ(p.phones.at(1).label, "Office");
             EXPECT_EQ(p.emails.at(0).label, std::nullopt);
         }},
        {"encoded semicolon", {"N;ENCODING=QUOTED-PRINTABLE:Smith=3BJr;Anna;;;"},
         [](const AddressBookPerson& p) {
             // The value is split at its semicolons before =3B is decoded. The other order would
             // make "Smith" the last name and "Jr" the first.
             EXPECT_EQ(p.lastName, "Smith;Jr");
             EXPECT_EQ(p.firstName, "Anna");
         }},
        {"spaced and bracketed numbers", {"FN:Nums", "TEL;CELL:+86 139 0000 0021", "TEL;WORK:(139) 0000-0022"},
         [](const AddressBookPerson& p) {
             EXPECT_EQ(p.phones.at(0).text, "+86 139 0000 0021");
             EXPECT_EQ(p.phones.at(1).text, "(139) 0000-0022");
         }},
        {"unknown charset", {"FN;CHARSET=X-NO-SUCH:abc", "TEL;CELL:13900000044"},
         [](const AddressBookPerson& p) {
             // Text in an unknown charset is dropped and reported rather than guessed at, though
             // "abc" would be readable as ASCII.
             EXPECT_EQ(p.compositeName, "");
             EXPECT_EQ(p.phones.at(0).text, "13900000044");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = crlf({"BEGIN:VCARD", "VERSION:2.1"});
        for (const auto& line : c.lines) text += line + "\r\n";
        text += crlf({"END:VCARD"});
        const auto result = VCardReader::read(text);
        // Must stop the test here on failure, since the checks index the first person.
        ASSERT_EQ(result.persons.size(), 1u);
        c.check(result.persons[0]);
        EXPECT_EQ(result.problems.size(), c.problems);
    }
}

TEST(VCardReaderTest, DatesOfTheFormsPhonesWrite) {
    // The four middle forms name one instant: 16:30 at +08:00 and 03:30 at -05:00 are both 08:30
    // UTC, with or without a colon in the offset. "--0412" has no year and 1985 had no 30
    // February, so these give no date rather than a nearby one.
    struct Case {
        const char* text;
        AddressBookDate millis;
    } cases[] = {
        {"1985-04-12", 482112000000},
        {"19850412", 482112000000},
        {"2024-03-01T08:30:00Z", 1709281800000},
        {"20240301T083000Z", 1709281800000},
        {"2024-03-01T16:30:00+08:00", 1709281800000},
        {"2024-03-01T03:30:00-0500", 1709281800000},
        {"--0412", std::nullopt},
        {"1985-02-30", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& [text, millis] : cases) {
        const auto persons =
            VCardReader::read(crlf({"BEGIN:VCARD", "FN:D", std::string("REV:") + text, "END:VCARD"})).persons;
        // A date that cannot be read does not cost the person.
        ASSERT_EQ(persons.size(), 1u);
        EXPECT_EQ(persons[0].modificationDate, millis) << text;
    }
}

TEST(VCardReaderTest, AFileThatCannotBeReadGivesOneProblemWithTheSystemsReasonAndNoPerson) {
    const auto missing = std::filesystem::temp_directory_path() / "no-such-quenta-book.vcf";
    // The endings are the system's own error texts, here as POSIX systems word them. The temporary
    // directory serves as a path that exists but cannot be read as a file.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {missing, missing.string() + ": cannot be read: No such file or directory"},
        {std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path().string() + ": cannot be read: Is a directory"},
    };
    for (const auto& [path, shown] : cases) {
        const auto result = VCardReader::readFile(path);
        EXPECT_TRUE(result.persons.empty());
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0].lineNumber, 0u);
        EXPECT_EQ(VCardReader::describe(result.problems[0], path), shown);
    }
}

TEST(InMemoryAddressBookTest, AfterARefusalTheBookReadsEmpty) {
    // Starts with three persons, so the empty answers below come from the refusal and not from an
    // empty book.
    InMemoryAddressBook book(VCardReader::read(kPhoneExport).persons);
    book.setAccessGranted(false);
    bool answered = false;
    // Set to true only if the answer is a refusal. The check follows at once, so the book has to
    // answer before requestAccess returns.
    book.requestAccess([&](bool granted) { answered = !granted; });

    EXPECT_TRUE(answered);
    EXPECT_EQ(book.copyArrayOfAllPeople(), std::vector<AddressBookPerson>{});
    EXPECT_EQ(book.personCount(), 0u);
}

}  // namespace
}  // namespace quenta
