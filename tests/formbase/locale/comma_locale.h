// Whether the process could be put under de_DE.UTF-8 (see comma_locale_support.cpp).
#pragma once

namespace localetest {

bool commaLocaleSet();

}  // namespace localetest
