#!/usr/bin/env python3
"""Generates the pinyin tables of Core/Utils from the Unihan database of Debian's unicode-data.

    apt-get install unicode-data     # for this script only; the build uses the generated files
    python3 Resources/Pinyin/generate_pinyin_tables.py

Writes, beside this script:
  GB2312PinyinTable.inc    the syllables, the level-1 ranges, the level-2 list and the GB2312
                           hanzi by area and position
  HanziFirstLetterTable.inc  the first pinyin letter of U+4E00..U+9FA5

The reading of a character is its kMandarin reading (the most common one) when the standard
dictionary of modern Chinese (kXHC1983, else kTGHZ2013) confirms it, else that dictionary's first
reading; characters the dictionaries lack keep kMandarin, then kHanyuPinyin, then kHanyuPinlu.
Tones are dropped and ü is folded into u.

GB2312 arranges its level-1 characters (codes 1601..5589) by pinyin, so they map by contiguous
ranges, one per syllable: the ranges are the split of that sequence into alphabetically
increasing syllables that agrees with the most characters' known readings (any of them).
Level-2 characters (5601..8794) map one by one.
"""
import bz2
import os
import sys
import unicodedata

UNIHAN = os.environ.get("UNIHAN_DIR", "/usr/share/unicode")
HERE = os.path.dirname(os.path.abspath(__file__))
READING_FIELDS = ("kMandarin", "kXHC1983", "kTGHZ2013", "kHanyuPinyin", "kHanyuPinlu")
FIRST_HANZI, LAST_HANZI = 0x4E00, 0x9FA5

# Characters of the first-letter table without any Mandarin reading in Unihan. The unit
# characters read as two syllables (兙 shíkè, 瓧 shíwǎ ...); the other three have only a Cantonese
# reading, whose initial is used.
FIRST_LETTER_WITHOUT_READING = {
    0x5159: "s",  # 兙 shíkè, decagram
    0x5161: "b",  # 兡 bǎikè, hectogram
    0x55E7: "j",  # 嗧 jiālún, gallon
    0x685B: "l",  # 桛 (Cantonese lung6)
    0x70EA: "g",  # 烪 (Cantonese gwaan1)
    0x74E7: "s",  # 瓧 shíwǎ, decalitre
    0x74F0: "f",  # 瓰 fēnwǎ, decilitre
    0x74F1: "m",  # 瓱 máowǎ, millilitre
    0x74FC: "l",  # 瓼 (Cantonese lei5)
    0x7505: "l",  # 甅 líwǎ, centilitre
}
# Letters the shipped table has always had, kept so that stored orders do not change.
FIRST_LETTER_KEPT = {
    0x4E06: "n",  # 丆
}


def read_unihan(name):
    with bz2.open(os.path.join(UNIHAN, f"Unihan_{name}.txt.bz2"), "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code_point, field, value = line.rstrip("\n").split("\t")
            yield int(code_point[2:], 16), field, value


def fold(reading):
    """A pinyin reading without tone marks, ü folded into u, in upper case."""
    plain = "".join(c for c in unicodedata.normalize("NFD", reading) if not unicodedata.combining(c))
    return plain.upper()


def readings_of(field, value):
    """The readings of one Unihan field, in the field's order."""
    if field == "kMandarin":
        words = value.split()
    elif field == "kHanyuPinlu":
        words = [word.split("(")[0] for word in value.split()]
    else:  # "page.position:reading,reading" entries
        words = [r for entry in value.split() for r in entry.split(":", 1)[1].split(",")]
    result = []
    for word in words:
        syllable = fold(word)
        if syllable and syllable not in result:
            result.append(syllable)
    return result


def load():
    readings = {}
    for code_point, field, value in read_unihan("Readings"):
        if field in READING_FIELDS:
            readings.setdefault(code_point, {})[field] = readings_of(field, value)
    gb2312 = {}
    for code_point, field, value in read_unihan("OtherMappings"):
        if field == "kGB0":
            gb2312[int(value)] = code_point
    return readings, gb2312


def main_reading(fields):
    dictionary = fields.get("kXHC1983") or fields.get("kTGHZ2013")
    mandarin = fields.get("kMandarin")
    if dictionary:
        return mandarin[0] if mandarin and mandarin[0] in dictionary else dictionary[0]
    for field in ("kMandarin", "kHanyuPinyin", "kHanyuPinlu"):
        if fields.get(field):
            return fields[field][0]
    return ""


def mismatch(syllable, main, known):
    """Nothing for the character's main reading, little for another of its readings (a boundary
    character with two readings goes to the range of its main one), one for none of them."""
    if syllable == main:
        return 0.0
    return 0.001 if syllable in known else 1.0


def level1_codes():
    return [area * 100 + position for area in range(16, 56) for position in range(1, 95)
            if area * 100 + position <= 5589]


def level1_ranges(readings, gb2312):
    """Splits the level-1 sequence into runs of alphabetically increasing syllables that agree with
    the most characters' readings (dynamic programming over (character, syllable))."""
    codes = level1_codes()
    known = [set(s for rs in readings.get(gb2312[c], {}).values() for s in rs) for c in codes]
    main = [main_reading(readings.get(gb2312[c], {})) for c in codes]
    syllables = sorted(set().union(*known))
    index = {s: i for i, s in enumerate(syllables)}
    n, m = len(codes), len(syllables)
    infinity = float("inf")
    cost = [0.0] * m
    back = []
    for i in range(n):
        # best[s] = least mismatches of characters 0..i with character i read as syllable s;
        # a run may continue or move on to a later syllable.
        best_before, best_from, step = infinity, -1, []
        new_cost = [0.0] * m
        for s in range(m):
            if i > 0 and cost[s] < best_before:
                best_before, best_from = cost[s], s
            previous = 0.0 if i == 0 else best_before
            new_cost[s] = previous + mismatch(syllables[s], main[i], known[i])
            step.append(best_from)
        back.append(step)
        cost = new_cost
    s = min(range(m), key=lambda k: cost[k])
    chosen = [0] * n
    for i in range(n - 1, -1, -1):
        chosen[i] = s
        s = back[i][s]
    ranges = []
    for code, s in zip(codes, chosen):
        if not ranges or ranges[-1][1] != syllables[s]:
            ranges.append((code, syllables[s]))
    mismatches = [(c, chr(gb2312[c]), syllables[s]) for c, s, k in zip(codes, chosen, known)
                  if syllables[s] not in k]
    return ranges, mismatches


def level2_list(readings, gb2312):
    entries = []
    for code in range(5601, 8795):
        code_point = gb2312.get(code)
        if code_point is None:
            continue
        syllable = main_reading(readings.get(code_point, {}))
        if syllable:
            entries.append((code, syllable))
    return entries


def first_letters(readings):
    letters = []
    for code_point in range(FIRST_HANZI, LAST_HANZI + 1):
        if code_point in FIRST_LETTER_KEPT:
            letters.append(FIRST_LETTER_KEPT[code_point])
            continue
        reading = main_reading(readings.get(code_point, {}))
        letters.append(reading[0].lower() if reading else FIRST_LETTER_WITHOUT_READING[code_point])
    return "".join(letters)


def syllable_of(code, ranges, level2):
    if 1601 <= code <= 5589:
        return [s for start, s in ranges if start <= code][-1]
    return dict(level2).get(code, "")


def check(ranges, level2, letters):
    """The arrangement that callers rely on; the script stops when the data disagrees."""
    expected_ranges = {(1601, 1602): "A", (1603, 1615): "AI", (1616, 1624): "AN", (1625, 1627): "ANG",
                       (1628, 1636): "AO", (5566, 5573): "ZU", (5574, 5575): "ZUAN", (5576, 5579): "ZUI",
                       (5580, 5581): "ZUN", (5582, 5589): "ZUO"}
    starts = {start: s for start, s in ranges}
    for (first, last), syllable in expected_ranges.items():
        assert starts.get(first) == syllable, (first, syllable)
        assert all(syllable_of(c, ranges, level2) == syllable for c in range(first, last + 1))
        assert last == 5589 or syllable_of(last + 1, ranges, level2) != syllable, (last, syllable)
    assert len(set(s for _, s in ranges)) == len(ranges), "a syllable in two level-1 ranges"
    for code, syllable in [(5601, "CHU"), (5927, "CHU"), (6680, "CHU"), (5603, "WU"), (5685, "WU"),
                           (6328, "M")]:
        assert syllable_of(code, ranges, level2) == syllable, (code, syllable)
    for code in (6744, 7321, 7586, 7989, 8158):
        assert syllable_of(code, ranges, level2) == "LU", code
    assert syllable_of(7918, ranges, level2) == "LUE"
    for code in (7704, 7847, 8412):
        assert syllable_of(code, ranges, level2) == "NU", code
    assert len(letters) == LAST_HANZI - FIRST_HANZI + 1
    assert letters.startswith("ydkqsxnwzssxjbym")
    assert set(letters) <= set("abcdefghjklmnopqrstwxyz"), set(letters)


def write_gb2312_table(ranges, level2, gb2312, path):
    syllables = sorted(set(s for _, s in ranges) | set(s for _, s in level2))
    index = {s: i for i, s in enumerate(syllables)}
    with open(path, "w", encoding="utf-8") as out:
        out.write("// Generated by generate_pinyin_tables.py from Unihan; do not edit.\n\n")
        out.write(f"constexpr std::string_view kSyllables[{len(syllables)}] = {{\n")
        for i in range(0, len(syllables), 10):
            out.write("    " + " ".join(f'"{s}",' for s in syllables[i:i + 10]) + "\n")
        out.write("};\n\n")
        out.write("// Level 1 (pinyin order): the first code of each syllable's range.\n")
        out.write(f"constexpr CodeSyllable kLevel1Ranges[{len(ranges)}] = {{\n")
        for i in range(0, len(ranges), 8):
            out.write("    " + " ".join(f"{{{c}, {index[s]}}}," for c, s in ranges[i:i + 8]) + "\n")
        out.write("};\n\n")
        out.write("// Level 2 (radical order): one entry per character, by code.\n")
        out.write(f"constexpr CodeSyllable kLevel2List[{len(level2)}] = {{\n")
        for i in range(0, len(level2), 8):
            out.write("    " + " ".join(f"{{{c}, {index[s]}}}," for c, s in level2[i:i + 8]) + "\n")
        out.write("};\n\n")
        out.write("// The hanzi of areas 16..87 by area and position ((area - 16) * 94 + position - 1), 0 for none.\n")
        hanzi = [gb2312.get(area * 100 + position, 0) for area in range(16, 88) for position in range(1, 95)]
        out.write(f"constexpr char16_t kGB2312Hanzi[{len(hanzi)}] = {{\n")
        for i in range(0, len(hanzi), 12):
            out.write("    " + " ".join(f"0x{c:04X}," for c in hanzi[i:i + 12]) + "\n")
        out.write("};\n")


def write_first_letters(letters, path):
    with open(path, "w", encoding="utf-8") as out:
        out.write("// Generated by generate_pinyin_tables.py from Unihan; do not edit.\n")
        out.write("// The first pinyin letter of U+4E00..U+9FA5, indexed by code point - 0x4E00.\n\n")
        out.write(f"constexpr char kHanziFirstLetters[{len(letters) + 1}] =\n")
        for i in range(0, len(letters), 96):
            out.write(f'    "{letters[i:i + 96]}"\n')
        out.write(";\n")


def main():
    readings, gb2312 = load()
    ranges, mismatches = level1_ranges(readings, gb2312)
    level2 = level2_list(readings, gb2312)
    letters = first_letters(readings)
    check(ranges, level2, letters)
    write_gb2312_table(ranges, level2, gb2312, os.path.join(HERE, "GB2312PinyinTable.inc"))
    write_first_letters(letters, os.path.join(HERE, "HanziFirstLetterTable.inc"))
    print(f"{len(ranges)} level-1 ranges ({len(mismatches)} characters filed under a range that is not "
          f"among their readings), {len(level2)} level-2 codes", file=sys.stderr)
    for code, char, syllable in mismatches:
        print(f"  {code} {char} -> {syllable}", file=sys.stderr)


if __name__ == "__main__":
    main()
