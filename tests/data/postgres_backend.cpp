// The driver cases over the tests' throwaway PostgreSQL server: each test keeps its tables in a
// schema of its own, made empty when the test makes its file.

#include "tests/data/postgres_backend.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "runtime/data/postgres/postgres_file_driver.h"

namespace driver_cases {
namespace {

std::string SchemaName(const ScratchFolder& folder) {
  return "t" + std::to_string(std::hash<std::string>{}(folder.Path("").string()));
}

}  // namespace

std::string ServerLocation() {
  const char* file = std::getenv("KAVRIN_TEST_POSTGRES");
  EXPECT_NE(file, nullptr) << "ctest's postgres fixture names the server";
  if (file == nullptr) return {};
  std::ifstream in(file);
  std::string location;
  std::getline(in, location);
  return location;
}

std::string SchemaLocation(const ScratchFolder& folder, const std::string& settings) {
  return ServerLocation() + " options='-c search_path=" + SchemaName(folder) + " " + settings + "'";
}

std::string ExecuteOn(const std::string& location, const std::string& sql, std::string* rows) {
  PGconn* connection = PQconnectdb(location.c_str());
  std::string error;
  if (PQstatus(connection) != CONNECTION_OK) {
    error = PQerrorMessage(connection);
  } else {
    PGresult* result = PQexec(connection, sql.c_str());
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      error = PQresultErrorMessage(result);
    }
    for (int row = 0; rows != nullptr && row < PQntuples(result); ++row) {
      for (int column = 0; column < PQnfields(result); ++column) {
        *rows += (column == 0 ? "" : "|") + std::string(PQgetvalue(result, row, column));
      }
      *rows += "\n";
    }
    PQclear(result);
  }
  PQfinish(connection);
  return error;
}

void MakeSchema(const ScratchFolder& folder) {
  const auto schema = SchemaName(folder);
  EXPECT_EQ(
      ExecuteOn(ServerLocation(), "SET client_min_messages = warning; DROP SCHEMA IF EXISTS " +
                                      schema + " CASCADE; CREATE SCHEMA " + schema),
      "");
}

Backend PostgresBackend() {
  return {"Postgres",
          [](const ScratchFolder& folder, const rt::RecordLayout& layout, Start start,
             std::shared_ptr<const rt::Collation> collation) {
            MakeSchema(folder);
            const auto location = SchemaLocation(folder);
            if (start != Start::Missing) {
              auto made = layout;
              if (start == Start::KeysToBuild) made.keys.clear();
              const auto status = rt::PostgresFileDriver(location, made, false, collation).Create();
              EXPECT_EQ(status.code, 0) << status.driverCode << " " << status.driverText;
            }
            return std::make_unique<rt::PostgresFileDriver>(location, layout, false, collation);
          },
          [](const ScratchFolder& folder, const rt::RecordLayout& layout, const rt::FileDriver&) {
            return std::make_unique<rt::PostgresFileDriver>(SchemaLocation(folder), layout);
          }};
}

std::vector<Backend> ServerBackends() {
  return {PostgresBackend()};
}

}  // namespace driver_cases
