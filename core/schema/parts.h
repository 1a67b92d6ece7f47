#pragma once
// The migrations of each subsystem, numbered in its own range so that later
// additions never collide: 100s application core, 300s partner catalogues,
// 400s articles, 700s sales orders, 900s receivable documents, 1000s deposits
// and advances, 1100s cheques, 1200s purchases and transfers, 1300s dispatch,
// 1400s closing, 1500s receivable report work tables, 1600s inventory report
// work tables, and 9000s the agency table sets, which need all the rest.
#include "platform/db/migrations.h"

#include <vector>

namespace tv::core::schema {

using Migrations = std::vector<db::Migration>;

void addCoreMigrations(Migrations &out);
void addPartnerMigrations(Migrations &out);
void addArticleMigrations(Migrations &out);
void addOrderMigrations(Migrations &out);
void addReceivableMigrations(Migrations &out);
void addPurchaseMigrations(Migrations &out);
void addDispatchMigrations(Migrations &out);
void addClosingMigrations(Migrations &out);
void addReportMigrations(Migrations &out);
void addAgencySetMigrations(Migrations &out);

}  // namespace tv::core::schema
