/*
 * Remembers one store per thread; each turn saves the previous store and puts it back, so turns
 * can nest.
 */
#include "db/store_turn.hpp"

namespace tavelo::db {
namespace {

thread_local std::string current_store;

}  // namespace

StoreTurn::StoreTurn(std::string organization_id)
    : previous_(std::exchange(current_store, std::move(organization_id))) {}

StoreTurn::~StoreTurn() { current_store = std::move(previous_); }

const std::string& StoreTurn::current() { return current_store; }

}  // namespace tavelo::db
