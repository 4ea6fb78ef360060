/*
 * Checks the translator's lookup rules by adding texts and reading them back: matching is exact to
 * the byte, a later addition wins, and Kill() empties the catalogue.
 */
#include "platform/classlib/translator_class.h"

#include <gtest/gtest.h>

namespace classlib {
namespace {

TEST(TranslatorClassTest, WithoutACatalogueTextsStayAsWritten) {
  TranslatorClass translator;
  translator.Init();
  EXPECT_EQ(translator.TranslateString("&Salir"), "&Salir");
  EXPECT_EQ(translator.TranslateString(""), "");
}

TEST(TranslatorClassTest, TranslatesExactTextsOnly) {
  TranslatorClass translator;
  translator.Init();
  translator.AddTranslation("&Salir", "E&xit");
  // The literal is split because a hex escape takes in every hex digit that follows it, so \xED
  // directly before an a would be read as one longer escape.
  translator.AddTranslation(
      "Compa\xF1\xED"
      "a",
      "Company");
  EXPECT_EQ(translator.TranslateString("&Salir"), "E&xit");
  EXPECT_EQ(translator.TranslateString("Compa\xF1\xED"
                                       "a"),
            "Company");
  EXPECT_EQ(translator.TranslateString("&SALIR"), "&SALIR");
  EXPECT_EQ(translator.TranslateString("&Salir "), "&Salir ");

  translator.AddTranslation("&Salir", "&Quit");
  EXPECT_EQ(translator.TranslateString("&Salir"), "&Quit");

  translator.Kill();
  EXPECT_EQ(translator.TranslateString("&Salir"), "&Salir");
}

}  // namespace
}  // namespace classlib
