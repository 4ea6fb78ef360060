/*
 * Checks fuzzy scores by band and by order rather than by exact number, so the formula inside a
 * band can change without breaking the tests. A table runs one text and query per row against a
 * fresh object and an inclusive range of scores. The separate tests compare scores with each
 * other, within and across bands, and check what options do before and after a reset.
 */
#include "platform/classlib/fuzzy_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/table_rows.h"

namespace classlib {
namespace {

using test_support::PrintTo;

struct ScoreCase {
  const char* name;
  const char* text;
  const char* query;
  int lowest;
  int highest;
  // Both switches default to false, so rows that use the starting options leave them out.
  bool case_sensitive = false;
  bool words_only = false;
};

class FuzzyScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(FuzzyScoreTest, ScoresInItsBand) {
  const ScoreCase& row = GetParam();
  FuzzyClass fuzzy;
  fuzzy.Init();
  // Options are set after Init, which would otherwise undo them.
  if (row.case_sensitive) fuzzy.SetOption(FuzzyClass::kIgnoreCase, 0);
  if (row.words_only) fuzzy.SetOption(FuzzyClass::kWordsOnly, 1);
  const int score = fuzzy.Match(row.text, row.query);
  EXPECT_GE(score, row.lowest);
  EXPECT_LE(score, row.highest);
}

// The accented literals are split because a hex escape takes in every hex digit that follows:
// without the break, the 'A' would become part of \xCD.
INSTANTIATE_TEST_SUITE_P(
    Bands, FuzzyScoreTest,
    ::testing::Values(
        ScoreCase{"EqualIgnoringCase", "Nomina", "NOMINA", 100, 100},
        ScoreCase{"EqualAccentedIgnoringCase",
                  "COMPA\xD1\xCD"
                  "A",
                  "compa\xF1\xED"
                  "a",
                  100, 100},
        ScoreCase{"PaddingDoesNotCount", "NOMINA    ", "nomina", 100, 100},
        ScoreCase{"Prefix", "NOMINA MENSUAL", "nom", 80, 98},
        ScoreCase{"WordStart", "CALCULO NOMINA", "nom", 60, 78},
        ScoreCase{"InsideAWord", "PRENOMINA", "nom", 40, 58},
        ScoreCase{"InOrderWithGaps", "NUEVO ORDEN MENSUAL", "nom", 1, 38},
        ScoreCase{"OutOfOrder", "MONTO", "nom", 0, 0},
        ScoreCase{"QueryLongerThanText", "NOM", "NOMINA", 0, 0},
        ScoreCase{"EmptyQuery", "NOMINA", "   ", 0, 0},
        ScoreCase{"CaseSensitiveDiffers", "NOMINA", "nomina", 0, 0, true},
        ScoreCase{"CaseSensitiveEqual", "NOMINA", "NOMINA", 100, 100, true},
        ScoreCase{"WordsOnlyWholeWord", "SALARIO BASE", "base", 60, 78, false, true},
        ScoreCase{"WordsOnlyFirstWords", "SALARIO BASE ANUAL", "salario base", 80, 98, false, true},
        ScoreCase{"WordsOnlyAfterPunctuation", "ALTA-BAJA", "baja", 60, 78, false, true},
        ScoreCase{"WordsOnlyPartOfAWord", "SALARIO", "sal", 0, 0, false, true},
        ScoreCase{"WordsOnlyNoGaps", "NUEVO ORDEN MENSUAL", "nom", 0, 0, false, true}),
    test_support::RowName);

TEST(FuzzyClassTest, BetterAnswersScoreHigher) {
  FuzzyClass fuzzy;
  fuzzy.Init();
  // Neighbours must differ strictly. "NOMINA" and "NOMINA MENSUAL" share the prefix band, but the
  // query covers 3 of 6 bytes in one and 3 of 14 in the other.
  const std::vector<std::string> best_first = {
      "NOM",       "NOMINA", "NOMINA MENSUAL",      "CALCULO NOMINA",
      "PRENOMINA", "NO MUY", "NUEVO ORDEN MENSUAL", "MONTO"};
  for (std::size_t i = 1; i < best_first.size(); ++i) {
    EXPECT_GT(fuzzy.Match(best_first[i - 1], "nom"), fuzzy.Match(best_first[i], "nom"))
        << best_first[i - 1] << " against " << best_first[i];
  }
}

TEST(FuzzyClassTest, CloserBytesScoreHigherAmongGaps) {
  FuzzyClass fuzzy;
  fuzzy.Init();
  // All these texts are 9 bytes long, so only the spread counts: the matched bytes span 5 places
  // on the left and 9 on the right. The second pair puts the close match at the end, to show that
  // a late start does not outweigh closeness.
  EXPECT_GT(fuzzy.Match("NXOXMXXXX", "nom"), fuzzy.Match("NXXXOXXXM", "nom"));
  EXPECT_GT(fuzzy.Match("XXXXNXOXM", "nom"), fuzzy.Match("NXXXOXXXM", "nom"));
}

TEST(FuzzyClassTest, UnknownOptionsAreKeptAndChangeNothing) {
  FuzzyClass fuzzy;
  fuzzy.Init();
  const int before = fuzzy.Match("CALCULO NOMINA", "nom");
  fuzzy.SetOption(7, 3);
  EXPECT_EQ(fuzzy.Option(7), 3);
  EXPECT_EQ(fuzzy.Match("CALCULO NOMINA", "nom"), before);

  fuzzy.SetOption(FuzzyClass::kWordsOnly, 1);
  // This second Init has to clear option 7 as well as put the known options back.
  fuzzy.Init();
  EXPECT_EQ(fuzzy.Option(7), 0);
  EXPECT_EQ(fuzzy.Option(FuzzyClass::kIgnoreCase), 1);
  EXPECT_EQ(fuzzy.Option(FuzzyClass::kWordsOnly), 0);
}

}  // namespace
}  // namespace classlib
