#include "support/gui_fixture.h"

namespace rdtest {
namespace {

using MainWindow = MainWindowTest;

TEST_F(MainWindow, TypingFiltersByName) {
    open_with(register_text({{"1", "12", "Ali Veli", "9-A", "05-03-2024", "GEÇ GELME"},
                             {"2", "112", "Ayşe Kaya", "9-B", "06-03-2024", "KILIK-KIYAFET"},
                             {"3", "7", "Ali Can", "10-A", "07-03-2024", "DİĞER"}}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3"}));
    type_keys(pencere->arama_entry, "ali");
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "3"}));
}

}  // namespace
}  // namespace rdtest
