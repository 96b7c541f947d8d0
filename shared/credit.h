// How amounts of credit read on the meters.
#pragma once

#include <QString>
#include <cstdint>

// "$ " and the amount divided by 100 in shortest decimal form: 1250 reads "$ 12.5",
// 2000000 "$ 20000", 5 "$ 0.05", -250 "$ -2.5".
QString dollarForm(int32_t credits);
