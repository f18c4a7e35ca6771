-- The simplified income-tax withholding table (monthly), bounds in thousand won.
CREATE TABLE incometax (
  code INTEGER PRIMARY KEY,
  upcost DOUBLE NOT NULL DEFAULT 0,
  downcost DOUBLE NOT NULL DEFAULT 0,
  tax1 DOUBLE NOT NULL DEFAULT 0,
  tax2 DOUBLE NOT NULL DEFAULT 0,
  taxn3 DOUBLE NOT NULL DEFAULT 0, taxn4 DOUBLE NOT NULL DEFAULT 0, taxn5 DOUBLE NOT NULL DEFAULT 0,
  taxn6 DOUBLE NOT NULL DEFAULT 0, taxn7 DOUBLE NOT NULL DEFAULT 0, taxn8 DOUBLE NOT NULL DEFAULT 0,
  taxn9 DOUBLE NOT NULL DEFAULT 0, taxn10 DOUBLE NOT NULL DEFAULT 0, taxn11 DOUBLE NOT NULL DEFAULT 0,
  taxc3 DOUBLE NOT NULL DEFAULT 0, taxc4 DOUBLE NOT NULL DEFAULT 0, taxc5 DOUBLE NOT NULL DEFAULT 0,
  taxc6 DOUBLE NOT NULL DEFAULT 0, taxc7 DOUBLE NOT NULL DEFAULT 0, taxc8 DOUBLE NOT NULL DEFAULT 0,
  taxc9 DOUBLE NOT NULL DEFAULT 0, taxc10 DOUBLE NOT NULL DEFAULT 0, taxc11 DOUBLE NOT NULL DEFAULT 0
);
-- The national-pension base range (standard monthly income, won), one row per pay month from
-- which it is in force ("YYYY-MM"); a pay month uses the last row that starts at or before it,
-- and a month before the first row the first row.
CREATE TABLE pensionbound (
  frommonth VARCHAR(7) COLLATE NOCASE NOT NULL PRIMARY KEY,
  lowcost DOUBLE NOT NULL DEFAULT 0,
  highcost DOUBLE NOT NULL DEFAULT 0
);
CREATE TABLE updateinfo (
  sdate TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
INSERT INTO updateinfo (sdate) VALUES ('2024-03-01');
