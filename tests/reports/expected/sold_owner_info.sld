               Series EE Sold Bond listing as of 12-04-1995

Serial No.     Mon  Year   Denom     Sell Date   Sell amount    Interest

Owner: John Q Public
         
S200000001EE   MAY  1988    $100      AUG-1994        $64.48      $14.48

                                                 YTD INTEREST     $14.48

                                               TOTAL INTEREST     $14.48

Owner: Ann Other
         
S200000003EE   JUL  1987    $200      MAR-1994       $141.20      $41.20

                                                 YTD INTEREST     $41.20

S200000002EE   JAN  1990     $50      FEB-1995        $35.12      $10.12

                                                 YTD INTEREST     $10.12

                                               TOTAL INTEREST     $51.32

