-- The table keeps both column families; the "c" family equals the "n" family.
UPDATE incometax SET taxc3 = taxn3, taxc4 = taxn4, taxc5 = taxn5, taxc6 = taxn6, taxc7 = taxn7,
  taxc8 = taxn8, taxc9 = taxn9, taxc10 = taxn10, taxc11 = taxn11;
