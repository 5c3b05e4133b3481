// The template of the contract screen "frontEnd_cash_contract_details", built in code.
#pragma once

namespace CashContractLayout {

void RegisterTemplate();

} // namespace CashContractLayout
